// TerrainGround: one shape for a drawn terrain and the ground under it, kept once in the scene
// data. When first activated: if its object's TerrainCollider lists heights, the
// TerrainRenderer draws that heightfield (its grid, and its heights as shares of the highest);
// otherwise it makes the TerrainCollider (adding one when there is none) from the heights the
// TerrainRenderer draws. Either way walkers, spawners and bullets meet the hills the player sees.
#pragma once
#include "platform/core/core.h"

class TerrainGround : public platform::Component {
public:
    static void describe(platform::TypeBuilder<TerrainGround>&) {}
    // Runs before the terrain is first drawn: the renderer makes its mesh at its first draw,
    // from the heights it holds then, so the heights it is given here are the ones it keeps.
    void onCreate() override;
};
