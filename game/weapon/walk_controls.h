// WalkControls: walks the player's character mover. On a phone a finger dragged over the left
// half of the screen gives the way (the right half looks); on a desktop the "Horizontal" and
// "Vertical" axes do (WASD, arrows, left stick). The "Jump" button (Space, pad Y) sends "Jump"
// to the player's object, where Jump_Player takes it.
#pragma once
#include <optional>

#include "game/weapon/touch_screen_val.h"
#include "platform/core/core.h"

class WalkControls : public platform::Component {
public:
    float speed = 4;  // metres per second at a full push

    static void describe(platform::TypeBuilder<WalkControls>& t);
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // The way to walk for a push (x right, y ahead) seen from the heading `yaw` (degrees):
    // unit direction on the ground times the square of the push's length, capped at 1.
    static platform::Vec3 walkVector(platform::Vec2 push, float yaw);

private:
    platform::Vec2 push(platform::Input& input);
    std::optional<TouchScreenVal> touch_;
};
