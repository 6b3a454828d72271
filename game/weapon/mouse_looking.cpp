/*
 * Turns drags into a camera rotation, built anew each frame from the rotation saved at start plus
 * accumulated yaw and pitch. A frame settles recoil, steps the sway, gathers the touches, reads
 * the drag, clamps the angles and stores them as the base for the next frame. The touch area is
 * created in onStart, which must run before onFrame. The key handler only sets the breath target,
 * which the look then approaches gradually.
 */
#include "game/weapon/mouse_looking.h"

#include <algorithm>
#include <cmath>

#include "game/hunt/hunt_counters.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

using platform::Input;
using platform::Quat;
using platform::Vec3;

void MouseLooking::describe(platform::TypeBuilder<MouseLooking>& t) {
    t.field("sensitivityX", &MouseLooking::sensitivityX).field("sensitivityY", &MouseLooking::sensitivityY);
    t.field("minimumX", &MouseLooking::minimumX).field("maximumX", &MouseLooking::maximumX);
    t.field("minimumY", &MouseLooking::minimumY).field("maximumY", &MouseLooking::maximumY);
    t.field("noiseX", &MouseLooking::noiseX).field("noiseY", &MouseLooking::noiseY).field("Noise", &MouseLooking::Noise);
    t.message("Holdbreath", &MouseLooking::Holdbreath).message("Stun", &MouseLooking::Stun);
}

void MouseLooking::onStart() {
    if (auto* body = getComponent<platform::Rigidbody>()) body->setFreezeRotation(true);  // the look turns the rig, not physics
    // Yaw and pitch are offsets from this pose, so zero for both gives back the rotation the rig
    // started with.
    originalRotation = transform().localRotation;
    Input* input = engine().findSystem<Input>();
    int w = input ? input->screenWidth() : platform::screenOf(engine()).width;
    int h = input ? input->screenHeight() : platform::screenOf(engine()).height;
    touch.emplace(platform::Rect{static_cast<float>(w / 2), 0, static_cast<float>(w), static_cast<float>(h)});
}

float MouseLooking::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

// The returned frame is a view into frameTouches_, so it holds only until the next call. Fed
// touches come last and serve one frame; as the drag read keeps the last finger inside the area, a
// fed one there wins over a real one.
TouchFrame MouseLooking::gatherTouches() {
    Input* input = engine().findSystem<Input>();
    frameTouches_.clear();
    if (input) frameTouches_ = input->touches();
    frameTouches_.insert(frameTouches_.end(), fed_.begin(), fed_.end());
    fed_.clear();
    float height = input ? static_cast<float>(input->screenHeight()) : static_cast<float>(platform::screenOf(engine()).height);
    return {frameTouches_, height};
}

void MouseLooking::swayStep() {
    if (!Noise) {
        noisedeltaX = noisedeltaY = 0;
        return;
    }
    // Each frame covers a hundredth of the gap to a fresh random target, which smooths the jumps.
    // With a strength of 0.1 the target stays within 0.2 degrees either way.
    auto t = static_cast<float>(engine().time().time);
    float r1 = static_cast<float>(engine().random().range(-10, 10));
    float r2 = static_cast<float>(engine().random().range(-10, 10));
    noisedeltaX += (noiseX * (std::cos(t) * r1 / 5) - noisedeltaX) / 100;
    noisedeltaY += (noiseY * (std::sin(t) * r2 / 5) - noisedeltaY) / 100;
}

void MouseLooking::onFrame() {
    sensitivityY = sensitivityX;
    // The cursor aims while the hunt plays; a form (pause, game over, clear) needs it free.
    if (Input* input = engine().findSystem<Input>()) input->setCursorLocked(Game::game_state == Game::kPlaying);
    // Recoil loses a twentieth per frame: 10 degrees become 9.5, then 9.025.
    stunY += (0 - stunY) / 20;
    swayStep();
    TouchFrame frame = gatherTouches();
    float dt = engine().time().deltaTime;
    // Two reads in one frame: the second sees the reference point already moved halfway,
    // so the vertical look runs at half the horizontal speed.
    platform::Vec2 d1 = touch->OnDragDirection(true, frame);
    // The sway is added to the stored yaw, so it shifts the aim lastingly rather than shaking
    // around a fixed point.
    rotationX = rotationXtemp + d1.x * sensitivityX * dt + noisedeltaX * breathHolderVal;
    platform::Vec2 d2 = touch->OnDragDirection(true, frame);
    rotationY = rotationYtemp - d2.y * sensitivityY * dt + noisedeltaY * breathHolderVal;
    // A full turn looks the same as zero, so yaw restarts there; otherwise the default limits of
    // 360 would stop the turn.
    if (rotationX >= 360 || rotationX <= -360) rotationX = rotationXtemp = 0;
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    // Recoil joins after the clamp, so it can lift the view past maximumY and leaves no trace in
    // the stored pitch. The negative X axis makes positive pitch look up.
    transform().localRotation = originalRotation * Quat::angleAxis(rotationX, Vec3::up()) *
                                Quat::angleAxis(rotationY + stunY, Vec3{-1, 0, 0});
    // A held breath fades in by tenths, 1 to 0.9 to 0.81, and takes effect from the next frame's
    // sway.
    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10;
    rotationXtemp = rotationX;
    rotationYtemp = rotationY;
}

void GunHanddle::describe(platform::TypeBuilder<GunHanddle>& t) { t.field("Guns", &GunHanddle::Guns); }

void GunHanddle::onFrame() {
    Input* input = engine().findSystem<Input>();
    MouseLooking* look = getComponent<MouseLooking>();
    if (!input || !look) return;
    if (input->keyDown(platform::Key::LeftShift)) look->Holdbreath(0);
    if (input->keyUp(platform::Key::LeftShift)) look->Holdbreath(1);
}
