// AS_Bullet: a fired bullet. Pushed once, it flies by physics (gravity and drag as its
// template's body sets them), looks ahead with rays every frame, strikes what its rays meet
// and tells the cinematic camera's preset what it sees and strikes.
#pragma once
#include <optional>
#include <vector>

#include "platform/core/core.h"
#include "platform/physics/physics_types.h"

class AS_ActionPreset;
class AS_BulletHiter;

namespace platform {
class Camera;
}

class AS_Bullet : public platform::Component {
public:
    // Every layer but 2 (ignored by rays), 4 (water), 26, 27 and 29.
    static constexpr int ignoreWalkThru = -738197525;

    platform::TemplateRef ParticleHit;  // effect where it strikes something without a hit zone
    float ForceShoot = 1500.0f;         // the one push along its forward direction
    int LifeTime = 3;                   // seconds until it is removed if nothing ended it
    int HitForce = 3000;                // push given to a struck physics body at the hit point
    int HitCountMax = 10;               // objects struck after which it ends
    bool DestroyWhenHit = true;         // ends after the first ray step that struck anything
    float BulletRaylength = 20.0f;      // strike ray length at time scale 1
    float RunningRaylength = 40.0f;     // per-frame look-ahead length
    float FirstRaylength = 2000.0f;     // look-ahead length at firing
    bool TargetLocked = false;          // homing toward the look target while set

    std::vector<platform::ObjectRef> objectHittedList;  // struck already; each at most once
    platform::ObjectRef targetLookat;                   // object of the last hit zone seen ahead
    platform::Vec3 targetLookatOffset;                  // aim offset from the look target
    bool hited = false;       // it has ended; no more rays
    bool cameraLook = false;  // the per-frame look-ahead has fired
    int hitcount = 0;         // objects struck so far
    int targetcount = 0;      // hit zones seen at firing
    platform::Ref<AS_ActionPreset> actionPreset;  // the camera preset of this bullet
    int shot = -1;  // the hunt's record of the shot that fired it (HuntStats); the rifle sets it

    static void describe(platform::TypeBuilder<AS_Bullet>& t);
    void onStart() override;
    void onFrame() override;

    // One strike ray step; `first` is the step made at firing.
    void RayShoot(bool first);
    // The long look-ahead at firing: counts and announces the hit zones ahead.
    void FirstDetectTarget();
    // The short per-frame look-ahead: fires once, on the first thing it meets.
    void RunningDetectTarget();
    void addHitedObject(platform::GameObject& object);
    // Whether `object` was struck by this bullet already.
    bool hittedObjectCheck(const platform::GameObject& object) const;

private:
    bool passesThrough(const platform::RaycastHit& hit) const;
    void strikeOne(const platform::RaycastHit& hit, bool first);
    void strikeZone(const platform::RaycastHit& hit, AS_BulletHiter& zone, bool first);
    // Marks `zone` as the look target, seen at `point`.
    void lookAtZone(AS_BulletHiter& zone, platform::Vec3 point);
    void leaveEffect(const platform::TemplateRef& effect, platform::Vec3 point, platform::Quat rotation);
    void steer();
    void showFromMainCamera();
    platform::Camera* mainCamera();
    platform::Ref<platform::Camera> mainCamera_;
    std::optional<platform::Vec3> strikeReach_;  // where the last strike ray ended, once there was one
    std::optional<platform::Vec3> lookReach_;    // where the last look-ahead ended, once there was one
};
