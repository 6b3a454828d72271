// Camera presets of the cinematic bullet camera. A bullet takes one preset when it is fired
// and tells it what it sees ahead, what it strikes and when it ends; the preset decides
// where the camera goes and how slow the game runs.
#pragma once
#include "platform/core/core.h"

class AS_ActionCamera;
class AS_BulletHiter;

// The base preset: records what was seen and struck.
class AS_ActionPreset : public platform::Component {
public:
    platform::Ref<AS_ActionCamera> ActionCam;  // the scene's camera, found by Initialize()
    float BulletRaylength = 20.0f;   // strike ray length handed to bullets
    float RunningRaylength = 40.0f;  // per-frame look-ahead length handed to bullets
    float FirstRaylength = 2000.0f;  // look-ahead at firing handed to bullets

    static void describe(platform::TypeBuilder<AS_ActionPreset>& t);
    void onStart() override;

    // Finds the scene's cinematic camera.
    void Initialize();
    // The bullet was fired.
    virtual void Shoot(platform::GameObject& bullet) {}
    // The look-ahead at firing saw `target` (a hit zone's object).
    virtual void FirstDetected(platform::GameObject& target, platform::GameObject& bullet, AS_BulletHiter& zone);
    // The per-frame look-ahead saw `target`.
    virtual void TargetDetected(platform::GameObject& target, platform::GameObject& bullet, AS_BulletHiter& zone);
    // The bullet struck `target` during its flight.
    virtual void TargetHited(platform::GameObject& target, platform::GameObject& bullet, AS_BulletHiter& zone);
    // The bullet ended by striking something.
    virtual void OnBulletDestroy();

    // `point`, lifted to 1 above the ground when the ground beneath it is higher.
    platform::Vec3 TerrainFloor(platform::Vec3 point);
    // The ground below `point` when the scene has a terrain; otherwise `point` itself.
    platform::Vec3 PositionOnTerrain(platform::Vec3 point);

protected:
    AS_ActionCamera* cam() const;
    // Turns the camera's object to face `object`.
    void lookAt(const platform::GameObject& object);
    // Puts the camera 5 in front of where the bullet's ray met the target.
    void placeNearTarget(const platform::GameObject& target, const AS_BulletHiter& zone);
    // Puts the camera at the bullet, moved 5 along the target's facing.
    void placeAtBullet(const platform::GameObject& bullet, const platform::GameObject& target);
    // Unless an action runs: the camera looks at `target`; false when it did nothing.
    bool aimUnlessInAction(platform::GameObject& target);
    // Unless an action runs: looks at `target`, turns to the bullet and waits near the target.
    bool cutNearTarget(platform::GameObject& target, platform::GameObject& bullet, AS_BulletHiter& zone);
    // Looks at the target from beside the bullet and starts an action of `duration`.
    void cutAtBullet(platform::GameObject& target, platform::GameObject& bullet, float duration);
};

// The four presets, each a class of its own under its own scene-data name. They are more than
// one choreography with different numbers: the follow rides the bullet where the other three
// cut to the target; of those three, AP_HitSlowPreset's impact step asks whether an action
// runs where the other two ask whether the target was announced, and AP_FastHit never slows
// the clock. What they share are the moves above (aimUnlessInAction, cutNearTarget, cutAtBullet).

// Rides with the bullet from the shot, then turns to the target it meets.
class AP_BulletFollowPreset : public AS_ActionPreset {
public:
    static void describe(platform::TypeBuilder<AP_BulletFollowPreset>& t) { t.inherit<AS_ActionPreset>(); }
    void FirstDetected(platform::GameObject& target, platform::GameObject& bullet, AS_BulletHiter& zone) override;
    void TargetDetected(platform::GameObject& target, platform::GameObject& bullet, AS_BulletHiter& zone) override;
    void TargetHited(platform::GameObject& target, platform::GameObject& bullet, AS_BulletHiter& zone) override;
};

// Cuts to the target, at full speed.
class AP_FastHit : public AS_ActionPreset {
public:
    static void describe(platform::TypeBuilder<AP_FastHit>& t) { t.inherit<AS_ActionPreset>(); }
    void FirstDetected(platform::GameObject& target, platform::GameObject& bullet, AS_BulletHiter& zone) override;
    void TargetDetected(platform::GameObject& target, platform::GameObject& bullet, AS_BulletHiter& zone) override;
    void TargetHited(platform::GameObject& target, platform::GameObject& bullet, AS_BulletHiter& zone) override;
};

// Cuts to the target as the bullet nears, with a deep slow motion at impact.
class AP_HitSlowPreset : public AS_ActionPreset {
public:
    static void describe(platform::TypeBuilder<AP_HitSlowPreset>& t) { t.inherit<AS_ActionPreset>(); }
    void FirstDetected(platform::GameObject& target, platform::GameObject& bullet, AS_BulletHiter& zone) override;
    void TargetDetected(platform::GameObject& target, platform::GameObject& bullet, AS_BulletHiter& zone) override;
    void TargetHited(platform::GameObject& target, platform::GameObject& bullet, AS_BulletHiter& zone) override;
};

// Cuts to the target in slow motion for the bullet's approach.
class AP_SlowHitPreset : public AS_ActionPreset {
public:
    static void describe(platform::TypeBuilder<AP_SlowHitPreset>& t) { t.inherit<AS_ActionPreset>(); }
    void FirstDetected(platform::GameObject& target, platform::GameObject& bullet, AS_BulletHiter& zone) override;
    void TargetDetected(platform::GameObject& target, platform::GameObject& bullet, AS_BulletHiter& zone) override;
    void TargetHited(platform::GameObject& target, platform::GameObject& bullet, AS_BulletHiter& zone) override;
};
