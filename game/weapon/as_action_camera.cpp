/*
 * Films a bullet in flight by switching off the scene's cameras in favour of its own, and eases
 * the game's time scale toward a slow-motion target. setTarget begins an action and records the
 * other cameras' states; onFrame follows and turns until the duration has passed, then ClearTarget
 * puts those states back. Time scaling runs each frame whether or not an action is under way, and
 * the physics step is scaled along with it.
 */
#include "game/weapon/as_action_camera.h"

#include "game/pace.h"
#include "game/weapon/as_action_preset.h"
#include "platform/audio/audio.h"
#include "platform/render/render.h"

namespace {

constexpr platform::Vec3 kRestingOffset{0, 0.1f, 0};
constexpr float kTurnRate = 50.0f;
constexpr float kTimeScaleShare = 0.5f;  // of the way to the slow-motion target, each tuning frame

// The share of the way an easing of `rate` x the frame time per frame covers in this frame:
// at 60 frames a second that is rate x the frame time (capped at 1) each frame, compounded
// over the tuning frames any other frame lasts.
float easedShare(const platform::GameTime& clock, float rate) {
    // The cap limits a tuning frame to the full distance, so a high rate cannot carry the easing
    // past its goal. At 60 frames a second a rate of 10 covers about 0.17 of the way and 50 about
    // 0.83.
    return pace::share(platform::clamp01(pace::gameFrame(clock) * rate), clock.unscaledDeltaTime);
}

// Null when the camera's object has no listener; callers check for it.
platform::AudioListener* listenerOf(const platform::Camera& camera) {
    return camera.gameObject().getComponent<platform::AudioListener>();
}

}  // namespace

// The registered names are separate strings, so renaming a member does not change the name it is
// known by here. Working state such as InAction and the recorded camera states is not registered.
void AS_ActionCamera::describe(platform::TypeBuilder<AS_ActionCamera>& t) {
    t.field("ActionPresets", &AS_ActionCamera::ActionPresets).field("ObjectTarget", &AS_ActionCamera::ObjectTarget);
    t.field("ObjectFollowing", &AS_ActionCamera::ObjectFollowing).field("ObjectTargetRoot", &AS_ActionCamera::ObjectTargetRoot);
    t.field("PositionOffset", &AS_ActionCamera::PositionOffset).field("PositionFollowOffset", &AS_ActionCamera::PositionFollowOffset);
    t.field("PositionLookAt", &AS_ActionCamera::PositionLookAt).field("TimeDuration", &AS_ActionCamera::TimeDuration);
    t.field("SlowTimeDuration", &AS_ActionCamera::SlowTimeDuration).field("FollowingMult", &AS_ActionCamera::FollowingMult);
    t.field("FollowingReduceMult", &AS_ActionCamera::FollowingReduceMult).field("PresetIndex", &AS_ActionCamera::PresetIndex);
    t.field("timeScaleTarget", &AS_ActionCamera::timeScaleTarget);
    t.message("setTarget", &AS_ActionCamera::setTarget).message("ActionBullet", &AS_ActionCamera::ActionBullet);
    t.message("TimeSet", &AS_ActionCamera::TimeSet).message("ClearTarget", &AS_ActionCamera::ClearTarget);
}

void AS_ActionCamera::onStart() {
    // Must be read before the first onFrame, which overwrites the engine's step with a scaled one.
    initialFixedTimeStep = engine().time().fixedDeltaTime;
    started_ = true;
}

void AS_ActionCamera::onRemove() {
    // Without a start, initialFixedTimeStep still holds its default of 1, which must not reach the
    // engine.
    if (started_) engine().time().fixedDeltaTime = initialFixedTimeStep;
}

AS_ActionPreset* AS_ActionCamera::GetPresets() {
    if (ActionPresets.empty()) return nullptr;
    int count = static_cast<int>(ActionPresets.size());
    // Drawn even when PresetIndex decides, so the random sequence advances by one call either way.
    // With three presets, index 1 picks the second, while -1 or 3 uses the draw.
    int drawn = engine().random().range(0, count);
    int chosen = PresetIndex >= 0 && PresetIndex < count ? PresetIndex : drawn;
    return ActionPresets[static_cast<std::size_t>(chosen)].get();
}

void AS_ActionCamera::setTarget() {
    timeTemp = engine().time().time;
    InAction = true;
    // Has to come before the two lines below: it switches off the cameras and listeners it finds,
    // and this object's own are then switched on. On a restart it does nothing, and only the start
    // time is renewed.
    CameraActive();
    if (auto* own = getComponent<platform::Camera>()) own->setEnabled(true);
    if (auto* ears = getComponent<platform::AudioListener>()) ears->setEnabled(true);
}

void AS_ActionCamera::ActionBullet(float actionduration) {
    // The new duration stays in place for later setTarget calls. With 3, an action begun at game
    // time 10 ends on the first frame at 13 or later.
    TimeDuration = actionduration;
    setTarget();
}

void AS_ActionCamera::Slowmotion(float timescale, float slowduration) {
    timeScaleTarget = timescale;
    SlowTimeDuration = slowduration;
    slowtimeTemp = engine().time().time;
}

void AS_ActionCamera::TimeSet(float scale) { timeScaleTarget = scale; }

void AS_ActionCamera::CameraActive() {
    // A second recording during a cut would store the cameras as already off, and the restore
    // would then leave them off.
    if (cameraTemp) return;
    cameraEnabledTemp.clear();
    audiolistenerEnabledTemp.clear();
    for (platform::Camera* c : platform::Camera::all(engine())) {
        platform::AudioListener* ears = listenerOf(*c);
        cameraEnabledTemp.push_back(c->enabled());
        // A camera without a listener still gets an entry, so both lists keep the same length and
        // share one index.
        audiolistenerEnabledTemp.push_back(ears && ears->enabled());
        c->setEnabled(false);
        if (ears) ears->setEnabled(false);
    }
    cameraTemp = true;
}

void AS_ActionCamera::CameraRestore() {
    cameraTemp = false;
    std::vector<platform::Camera*> cameras = platform::Camera::all(engine());
    // States are matched to cameras by position alone, so a different count means the entries can
    // no longer be paired and nothing is switched.
    if (cameraEnabledTemp.empty() || cameraEnabledTemp.size() != cameras.size()) return;
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        cameras[i]->setEnabled(cameraEnabledTemp[i]);
        if (platform::AudioListener* ears = listenerOf(*cameras[i])) ears->setEnabled(audiolistenerEnabledTemp[i]);
    }
}

void AS_ActionCamera::ClearTarget() {
    // PositionLookAt is not reset, so the camera can still turn toward the last point after its
    // target is dropped.
    InAction = Detected = HitTarget = false;
    ObjectFollowing.reset();
    ObjectTargetRoot.reset();
    ObjectTarget.reset();
    CameraRestore();
}

void AS_ActionCamera::onFrame() {
    platform::GameTime& time = engine().time();
    // Halfway to the target each tuning frame of real time (the scale cannot ease by the game
    // time it sets); a hunt that holds the clock keeps it at 0 (time.h).
    float eased = time.timeScale() + (timeScaleTarget - time.timeScale()) * pace::share(kTimeScaleShare, time.unscaledDeltaTime);
    time.setTimeScale(eased);
    // Scaled by the same factor, so physics keeps about as many steps per real second in slow
    // motion: a step of 0.02 becomes 0.01 at half speed. It is computed from the saved step, as
    // scaling the current one would compound each frame.
    time.fixedDeltaTime = initialFixedTimeStep * eased;
    if (InAction) {
        if (time.time >= timeTemp + TimeDuration) ClearTarget();
        turnAndFollow();
    }
    // Once the slow-motion window is over the target returns to 1, and later frames ease the scale
    // back up instead of jumping. From 1 toward 0.1, tuning frames give 0.55, then 0.325.
    if (time.time >= slowtimeTemp + SlowTimeDuration) timeScaleTarget = 1.0f;
}

void AS_ActionCamera::turnAndFollow() {
    const platform::GameTime& clock = engine().time();
    platform::Transform& self = transform();
    // When the target is gone, the last known point stays in use.
    if (platform::GameObject* target = ObjectTarget.get()) PositionLookAt = target->transform().position();
    if (platform::GameObject* followed = ObjectFollowing.get()) {
        // Uses the offset as it stood before this frame's easing; the next line then moves it
        // toward rest for the following frame.
        platform::Vec3 goal = followed->transform().position() + PositionOffset + PositionFollowOffset;
        PositionOffset = platform::lerp(PositionOffset, kRestingOffset, easedShare(clock, FollowingReduceMult));
        self.setPosition(platform::lerp(self.position(), goal, easedShare(clock, FollowingMult)));
    }
    // Taken after the move, so the camera turns from where it now stands.
    platform::Vec3 toLook = PositionLookAt - self.position();
    if (toLook.sqrLength() < 1e-12f) return;  // looking at its own position has no facing
    platform::Quat want = platform::Quat::lookRotation(toLook);
    self.setRotation(platform::Quat::slerp(self.rotation(), want, easedShare(clock, kTurnRate)));
}
