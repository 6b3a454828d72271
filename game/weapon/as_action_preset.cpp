/*
 * Turns a bullet's reports into camera moves and slow motion. Each preset first makes its own move
 * on the shared AS_ActionCamera and then calls the base method, which records the sighting or
 * strike in Detected and HitTarget. Later reports branch on those flags and on InAction, so a
 * strike that was announced is filmed differently from a surprise one. OnBulletDestroy reads them
 * last to decide whether the view goes back at once. The bullet must have set the zone's
 * PositionFocusOffset before it reports a sighting, because camera placement is built on it.
 */
#include "game/weapon/as_action_preset.h"

#include "game/weapon/as_action_camera.h"
#include "game/weapon/as_bullet_hiter.h"
#include "platform/physics/physics.h"

namespace {

constexpr float kStandOff = 5.0f;      // how far in front of the target the camera waits
constexpr float kProbeHeight = 100.0f;  // the ground is looked for from this far above
constexpr float kAboveGround = 1.0f;

using platform::GameObject;

}  // namespace

void AS_ActionPreset::describe(platform::TypeBuilder<AS_ActionPreset>& t) {
    t.field("BulletRaylength", &AS_ActionPreset::BulletRaylength).field("RunningRaylength", &AS_ActionPreset::RunningRaylength);
    t.field("FirstRaylength", &AS_ActionPreset::FirstRaylength);
}

void AS_ActionPreset::onStart() { Initialize(); }

void AS_ActionPreset::Initialize() {
    // ActionCam is empty when the scene has no such camera, and the report methods then do
    // nothing.
    ActionCam = platform::Ref<AS_ActionCamera>(engine().world().findComponent<AS_ActionCamera>());
}

AS_ActionCamera* AS_ActionPreset::cam() const { return ActionCam.get(); }

void AS_ActionPreset::FirstDetected(GameObject& target, GameObject& bullet, AS_BulletHiter& zone) {
    AS_ActionCamera* c = cam();
    if (!c) return;
    c->Detected = true;
    c->ObjectTargetRoot = zone.RootObject;
}

void AS_ActionPreset::TargetDetected(GameObject& target, GameObject& bullet, AS_BulletHiter& zone) {
    // The qualified name bypasses virtual dispatch; a plain call would run the derived preset's
    // opening move again.
    AS_ActionPreset::FirstDetected(target, bullet, zone);
}

void AS_ActionPreset::TargetHited(GameObject& target, GameObject& bullet, AS_BulletHiter& zone) {
    AS_ActionCamera* c = cam();
    if (!c) return;
    c->HitTarget = true;
    c->ObjectTargetRoot = zone.RootObject;
}

void AS_ActionPreset::OnBulletDestroy() {
    AS_ActionCamera* c = cam();
    if (!c) return;
    // A bullet that struck no zone has nothing to show, so normal speed returns and an announced
    // action is dropped. After a zone hit the action runs on until its own duration ends.
    if (!c->HitTarget) c->timeScaleTarget = 1.0f;
    if (c->Detected && !c->HitTarget) c->ClearTarget();
}

platform::Vec3 AS_ActionPreset::PositionOnTerrain(platform::Vec3 point) {
    auto* physics = engine().findSystem<platform::PhysicsWorld>();
    if (!physics || !physics->hasTerrain()) return point;
    std::optional<platform::RaycastHit> ground = physics->groundBelow(point);
    return ground ? ground->point : point;
}

platform::Vec3 AS_ActionPreset::TerrainFloor(platform::Vec3 point) {
    // The search goes downward, so it starts 100 above the point; begun at the point itself it
    // would miss a hillside that covers it. With the point at height 3 and ground found at 7 the
    // result is 8, while ground at 2 leaves the point unchanged.
    platform::Vec3 ground = PositionOnTerrain(point + platform::Vec3{0, kProbeHeight, 0});
    if (ground.y > point.y) return {point.x, ground.y + kAboveGround, point.z};
    return point;
}

void AS_ActionPreset::lookAt(const GameObject& object) {
    // Uses cam() unchecked, as the two placing helpers do, so callers must first know that the
    // camera exists.
    cam()->transform().lookAt(object.transform().position());
}

void AS_ActionPreset::placeNearTarget(const GameObject& target, const AS_BulletHiter& zone) {
    const platform::Transform& t = target.transform();
    // The target's position plus PositionFocusOffset is the hit point. A zone at (10, 0, 0) hit at
    // (10, 1, 0) and facing (0, 0, 1) gives (10, 1, 5) before the ground check.
    cam()->transform().setPosition(TerrainFloor(zone.PositionFocusOffset + t.position() + t.forward() * kStandOff));
}

void AS_ActionPreset::placeAtBullet(const GameObject& bullet, const GameObject& target) {
    platform::Vec3 at = bullet.transform().position() + target.transform().forward() * kStandOff;
    cam()->transform().setPosition(TerrainFloor(at));
}

bool AS_ActionPreset::aimUnlessInAction(GameObject& target) {
    AS_ActionCamera* c = cam();
    // False also covers a missing camera, so callers may use cam() unchecked after a true result.
    if (!c || c->InAction) return false;
    c->ObjectTarget = target.ref();
    return true;
}

bool AS_ActionPreset::cutNearTarget(GameObject& target, GameObject& bullet, AS_BulletHiter& zone) {
    if (!aimUnlessInAction(target)) return false;
    // Sets only the opening direction, taken from where the camera stands before the move. Once
    // the action runs, turnAndFollow eases the facing toward ObjectTarget.
    lookAt(bullet);
    placeNearTarget(target, zone);
    return true;
}

void AS_ActionPreset::cutAtBullet(GameObject& target, GameObject& bullet, float duration) {
    lookAt(target);
    placeAtBullet(bullet, target);
    cam()->ActionBullet(duration);
}

// --- riding with the bullet ---

void AP_BulletFollowPreset::FirstDetected(GameObject& target, GameObject& bullet, AS_BulletHiter& zone) {
    // The bullet reports every zone on its first ray. ActionBullet sets InAction, so only the
    // first report starts the ride and the rest just update the record.
    if (AS_ActionCamera* c = cam(); c && !c->InAction) {
        platform::Transform& b = bullet.transform();
        c->ObjectTarget = bullet.ref();
        c->ObjectFollowing = bullet.ref();
        // The ride starts 2 to the right of the bullet and 2 above it, then closes in as the
        // camera eases this offset away.
        c->PositionOffset = (b.right() + b.up()) * 2.0f;
        lookAt(bullet);
        c->transform().setPosition(b.position());
        c->ActionBullet(1.0f);
        c->Slowmotion(0.3f, 0.5f);
        c->FollowingReduceMult = 30.0f;
        c->FollowingMult = 20.0f;
    }
    AS_ActionPreset::FirstDetected(target, bullet, zone);
}

void AP_BulletFollowPreset::TargetDetected(GameObject& target, GameObject& bullet, AS_BulletHiter& zone) {
    // Takes over even while an action runs: the camera keeps following the bullet but now looks at
    // the target, and the action's timer restarts at 2 seconds.
    if (AS_ActionCamera* c = cam()) {
        c->ObjectTarget = target.ref();
        c->FollowingReduceMult = 80.0f;
        // With a rate of 100 the follow step reaches its full share from a deltaTime of 0.01, so
        // the camera sticks to its goal.
        c->FollowingMult = 100.0f;
        c->Slowmotion(0.3f, 0.2f);
        c->ActionBullet(2.0f);
    }
    AS_ActionPreset::TargetDetected(target, bullet, zone);
}

void AP_BulletFollowPreset::TargetHited(GameObject& target, GameObject& bullet, AS_BulletHiter& zone) {
    // A strike that no look-ahead announced leaves the camera alone, though the base call still
    // marks the hit.
    if (AS_ActionCamera* c = cam(); c && c->Detected) {
        // The bullet may end with this strike, so the camera stops moving with it and watches from
        // where it is.
        c->ObjectFollowing.reset();
        c->ObjectTarget = target.ref();
        c->ActionBullet(0.2f);
        c->Slowmotion(0.1f, 0.2f);
    }
    AS_ActionPreset::TargetHited(target, bullet, zone);
}

// --- cut to the target, full speed ---

void AP_FastHit::FirstDetected(GameObject& target, GameObject& bullet, AS_BulletHiter& zone) {
    // Aims without starting an action, so with several zones on the first ray the last one
    // reported stays the target.
    aimUnlessInAction(target);
    AS_ActionPreset::FirstDetected(target, bullet, zone);
}

void AP_FastHit::TargetDetected(GameObject& target, GameObject& bullet, AS_BulletHiter& zone) {
    if (cutNearTarget(target, bullet, zone)) cam()->ActionBullet(1.0f);
    AS_ActionPreset::TargetDetected(target, bullet, zone);
}

void AP_FastHit::TargetHited(GameObject& target, GameObject& bullet, AS_BulletHiter& zone) {
    if (AS_ActionCamera* c = cam()) {
        c->ObjectTarget = target.ref();
        // After a sighting the camera keeps its place and the view lasts 1 more second from the
        // strike. Otherwise it has not been placed for this target, so it is put beside the bullet
        // for 1.5 seconds.
        if (c->Detected) c->ActionBullet(1.0f);
        else cutAtBullet(target, bullet, 1.5f);
    }
    AS_ActionPreset::TargetHited(target, bullet, zone);
}

// --- cut to the target, deep slow motion at impact ---

void AP_HitSlowPreset::FirstDetected(GameObject& target, GameObject& bullet, AS_BulletHiter& zone) {
    aimUnlessInAction(target);
    AS_ActionPreset::FirstDetected(target, bullet, zone);
}

void AP_HitSlowPreset::TargetDetected(GameObject& target, GameObject& bullet, AS_BulletHiter& zone) {
    if (cutNearTarget(target, bullet, zone)) {
        // The slow window is far shorter than the action, so the approach is mostly watched with
        // the clock easing back to 1.
        cam()->Slowmotion(0.1f, 0.05f);
        cam()->ActionBullet(1.0f);
    }
    AS_ActionPreset::TargetDetected(target, bullet, zone);
}

void AP_HitSlowPreset::TargetHited(GameObject& target, GameObject& bullet, AS_BulletHiter& zone) {
    if (AS_ActionCamera* c = cam()) {
        c->ObjectTarget = target.ref();
        // Tests InAction rather than Detected: a target seen only at firing has not been given a
        // camera position yet, so it still gets the cut.
        if (c->InAction) c->ActionBullet(0.3f);
        else cutAtBullet(target, bullet, 1.5f);
        // Applies to both branches. From full speed the easing gives 0.505, then 0.2575, and the
        // window closes after 0.05 seconds of game clock.
        c->Slowmotion(0.01f, 0.05f);
    }
    AS_ActionPreset::TargetHited(target, bullet, zone);
}

// --- cut to the target, slow approach ---

void AP_SlowHitPreset::FirstDetected(GameObject& target, GameObject& bullet, AS_BulletHiter& zone) {
    aimUnlessInAction(target);
    AS_ActionPreset::FirstDetected(target, bullet, zone);
}

void AP_SlowHitPreset::TargetDetected(GameObject& target, GameObject& bullet, AS_BulletHiter& zone) {
    if (cutNearTarget(target, bullet, zone)) {
        // Slow motion and action start together and both last 1 second of game clock, so the whole
        // approach is slowed.
        cam()->Slowmotion(0.1f, 1.0f);
        cam()->ActionBullet(1.0f);
    }
    AS_ActionPreset::TargetDetected(target, bullet, zone);
}

void AP_SlowHitPreset::TargetHited(GameObject& target, GameObject& bullet, AS_BulletHiter& zone) {
    if (AS_ActionCamera* c = cam()) {
        c->ObjectTarget = target.ref();
        if (c->Detected) {
            // Replaces the long approach window with a short one, so speed begins to return soon
            // after impact while the view stays for a second.
            c->Slowmotion(0.1f, 0.05f);
            c->ActionBullet(1.0f);
        } else {
            cutAtBullet(target, bullet, 1.5f);
            c->Slowmotion(0.01f, 0.05f);
        }
    }
    AS_ActionPreset::TargetHited(target, bullet, zone);
}
