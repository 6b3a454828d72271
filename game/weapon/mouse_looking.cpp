#include "game/weapon/mouse_looking.h"

#include <algorithm>
#include <cmath>

#include "game/hunt/hunt_counters.h"
#include "game/pace.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

using platform::Input;
using platform::Quat;
using platform::Vec3;

namespace {

// Each tuning frame: the recoil and the breath settle by a tenth of the way to their targets, and
// the drag's reference point halfway to the finger at each of the frame's two reads. The
// recoil's kick is the shot's; a tenth brings the view back within two degrees of the target
// in a quarter of a second (a twentieth left more than four), so the player sees it fall.
constexpr float kRecoilSteps = 10, kBreathSteps = 10, kDragFollow = 0.5f;

// What a pixel of each of the frame's two drag reads turns the view by, as a share of the
// sensitivity times a tuning frame. The reference point follows the finger by `follow` at each
// read, so in a steady drag of s pixels a frame the first read sees s / c and the second
// s (1 - follow) / c, c being the share of the gap a frame closes. At a tuning frame (follow ½)
// those are 4/3 s and 2/3 s, the vertical look half as fast; scaled back to them, a drag turns
// the view as far and as fast whatever the frame's length (1 and 1 at a tuning frame).
platform::Vec2 dragScale(float follow) {
    float closed = 1 - (1 - follow) * (1 - follow);
    return {closed * 4 / 3, closed * 2 / (3 * std::max(1 - follow, 1e-6f))};
}

}  // namespace

void MouseLooking::describe(platform::TypeBuilder<MouseLooking>& t) {
    t.field("sensitivityX", &MouseLooking::sensitivityX).field("sensitivityY", &MouseLooking::sensitivityY);
    t.field("minimumX", &MouseLooking::minimumX).field("maximumX", &MouseLooking::maximumX);
    t.field("minimumY", &MouseLooking::minimumY).field("maximumY", &MouseLooking::maximumY);
    t.field("noiseX", &MouseLooking::noiseX).field("noiseY", &MouseLooking::noiseY).field("Noise", &MouseLooking::Noise);
    t.message("Holdbreath", &MouseLooking::Holdbreath).message("Stun", &MouseLooking::Stun);
    t.message("breathButton", &MouseLooking::breathButton);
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

// The breathing sway: a random pull at the start of each tuning frame of real time, then the
// view drifts by the sway offset for that tuning frame. A frame takes the pulls that fall in it
// and the drift of the stretches of tuning frames it covers, so the sway wanders alike at every
// frame rate; at 60 frames a second that is one pull and one drift a frame, as it always was.
platform::Vec2 MouseLooking::swayStep(float realSeconds) {
    if (!Noise) {
        noisedeltaX = noisedeltaY = 0;
        swayPhase_ = 1;
        return {};
    }
    auto t = static_cast<float>(engine().time().time);
    platform::Vec2 drift{};
    for (float left = pace::frames(realSeconds);;) {
        float stretch = std::min(left, 1 - swayPhase_);
        drift = drift + platform::Vec2{noisedeltaX, noisedeltaY} * stretch;
        swayPhase_ += stretch;
        left -= stretch;
        if (left <= 0) return drift;
        float r1 = static_cast<float>(engine().random().range(-10, 10));
        float r2 = static_cast<float>(engine().random().range(-10, 10));
        // A hundredth of the way toward this tuning frame's pull.
        noisedeltaX += (noiseX * (std::cos(t) * r1 / 5) - noisedeltaX) / 100;
        noisedeltaY += (noiseY * (std::sin(t) * r2 / 5) - noisedeltaY) / 100;
        swayPhase_ = 0;
    }
}

// Recoil, sway and breath run on the unscaled clock: they go on in a pause and in slow motion,
// as they always did frame by frame. The drag turns by game time, so a frozen clock holds it.
void MouseLooking::onFrame() {
    const platform::GameTime& clock = engine().time();
    const float real = clock.unscaledDeltaTime;
    sensitivityY = sensitivityX;
    // The cursor aims while the hunt plays; a form (pause, game over, clear) needs it free.
    if (Input* input = engine().findSystem<Input>()) input->setCursorLocked(Game::counters(engine()).game_state == Game::kPlaying);
    stunY = pace::approach(stunY, 0, kRecoilSteps, real);
    const platform::Vec2 sway = swayStep(real) * breathHolderVal;
    TouchFrame frame = gatherTouches();
    frame.follow = pace::share(kDragFollow, real);
    const platform::Vec2 scale = dragScale(frame.follow);
    const float turn = pace::gameFrame(clock);
    // Two reads in one frame: the second sees the reference point already moved part of the way.
    platform::Vec2 d1 = touch->OnDragDirection(true, frame);
    rotationX = rotationXtemp + d1.x * sensitivityX * turn * scale.x + sway.x;
    platform::Vec2 d2 = touch->OnDragDirection(true, frame);
    rotationY = rotationYtemp - d2.y * sensitivityY * turn * scale.y + sway.y;
    if (rotationX >= 360 || rotationX <= -360) rotationX = rotationXtemp = 0;
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    transform().localRotation = originalRotation * Quat::angleAxis(rotationX, Vec3::up()) *
                                Quat::angleAxis(rotationY + stunY, Vec3{-1, 0, 0});
    breathHolderVal = pace::approach(breathHolderVal, breathHolderValtarget, kBreathSteps, real);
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
