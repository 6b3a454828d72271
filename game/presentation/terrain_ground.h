// TerrainGround: gives a drawn terrain the same ground to stand on. When first activated it
// makes its object's TerrainCollider (adding one when there is none) from the heights its
// TerrainRenderer draws, so walkers, spawners and bullets meet the hills the player sees.
#pragma once
#include "platform/core/core.h"

class TerrainGround : public platform::Component {
public:
    static void describe(platform::TypeBuilder<TerrainGround>&) {}
    void onCreate() override;
};
