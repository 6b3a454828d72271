#include "game/weapon/walk_controls.h"

#include <algorithm>
#include <cmath>

#include "game/hunt/hunt_counters.h"
#include "platform/physics/physics.h"

using platform::Vec2;
using platform::Vec3;

void WalkControls::describe(platform::TypeBuilder<WalkControls>& t) { t.field("speed", &WalkControls::speed); }

void WalkControls::onCreate() {
    // Pad South holds the breath (DesktopControls); jumping takes the pad's top button instead.
    if (auto* input = engine().findSystem<platform::Input>())
        input->bindButton({"Jump", {platform::Key::Space}, {platform::GamepadButton::North}});
}

void WalkControls::onStart() { touch_.emplace(platform::Rect{}); }

Vec3 WalkControls::walkVector(Vec2 push, float yaw) {
    Vec3 way{push.x, 0, push.y};
    float length = way.length();
    if (length <= 1e-5f) return {};
    float strength = std::min(length, 1.0f);
    return platform::Quat::angleAxis(yaw, Vec3::up()) * (way / length) * (strength * strength);
}

Vec2 WalkControls::push(platform::Input& input) {
    auto height = static_cast<float>(input.screenHeight());
    // The left half, following the screen as it turns or resizes.
    touch_->AreaTouch = platform::Rect{0, 0, static_cast<float>(input.screenWidth() / 2), height};
    Vec2 finger = touch_->OnTouchDirection(false, {input.touches(), height});
    return finger + Vec2{input.axis("Horizontal"), input.axis("Vertical")};
}

void WalkControls::onFrame() {
    auto* input = engine().findSystem<platform::Input>();
    auto* mover = getComponent<platform::CharacterMover>();
    if (!input || !mover) return;
    // The heading only: looking up or down does not walk into the sky or the ground.
    Vec3 ahead = transform().forward();
    float yaw = std::atan2(ahead.x, ahead.z) * platform::kRad2Deg;
    Vec3 way = walkVector(push(*input), yaw);
    if (way.sqrLength() > 0) mover->move(way * (speed * engine().time().deltaTime));
    if (Game::counters(engine()).game_state == Game::kPlaying && input->buttonDown("Jump")) engine().sendMessage(gameObject(), "Jump");
}
