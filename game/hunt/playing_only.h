// PlayingOnly: a HUD panel outside the hunt's own HUD form (a mission's TARGET panel) shown
// only while the hunt plays, as that form is: the pause, game-over and clear forms then cover
// nothing of it. It reads the hunt state and writes only its panel's activity.
#pragma once
#include "platform/core/core.h"

class PlayingOnly : public platform::Component {
public:
    platform::ObjectRef panel;  // shown while the hunt state is playing, hidden otherwise

    static void describe(platform::TypeBuilder<PlayingOnly>& t) { t.field("panel", &PlayingOnly::panel); }
    void onFrame() override;
};
