// The cinematic bullet camera: a camera of its own that cuts away from the scope to film a
// bullet and the target it strikes, and the game's time scale, eased toward its slow-motion
// target every frame. The choreography lives in presets (as_action_preset.h).
#pragma once
#include <vector>

#include "platform/core/core.h"

class AS_ActionPreset;

class AS_ActionCamera : public platform::Component {
public:
    std::vector<platform::Ref<AS_ActionPreset>> ActionPresets;  // the presets a bullet may get
    platform::ObjectRef ObjectTarget;       // what the camera looks at
    platform::ObjectRef ObjectFollowing;    // what the camera moves with
    platform::ObjectRef ObjectTargetRoot;   // root of the announced target
    platform::Vec3 PositionOffset;          // follow offset, easing toward (0, 0.1, 0)
    platform::Vec3 PositionFollowOffset;    // fixed follow offset
    platform::Vec3 PositionLookAt;          // the point the camera turns toward
    float TimeDuration = 2.0f;              // seconds an action lasts after it starts
    float SlowTimeDuration = 2.0f;          // seconds the slow-motion target holds
    float FollowingMult = 10.0f;            // rate of easing toward the followed object
    float FollowingReduceMult = 20.0f;      // rate of easing of PositionOffset
    int PresetIndex = -1;                   // preset every bullet gets; -1 or outside the list: random
    bool InAction = false;                  // the camera has the view
    bool Detected = false;                  // a bullet announced a target ahead
    bool HitTarget = false;                 // a bullet struck an announced target
    float initialFixedTimeStep = 1.0f;      // physics step at normal speed, taken when first activated
    double timeTemp = 0;                    // game clock when the current action began
    double slowtimeTemp = 0;                // game clock when the slow-motion target was last set
    std::vector<bool> cameraEnabledTemp;        // every scene camera's enabled state at the cut
    std::vector<bool> audiolistenerEnabledTemp; // their listeners' enabled states (false: none)
    float timeScaleTarget = 1.0f;           // what the time scale eases toward
    bool cameraTemp = false;                // the cut is in place

    static void describe(platform::TypeBuilder<AS_ActionCamera>& t);
    void onStart() override;
    void onFrame() override;
    // Hands the physics step back at its normal length, so a scene left in slow motion does
    // not pass a shortened step to the next one.
    void onRemove() override;

    // The preset for a new bullet: the one at PresetIndex, or a random one; null with none.
    AS_ActionPreset* GetPresets();
    // Starts (or restarts) an action: cut to this camera.
    void setTarget();
    // Sets how long the action lasts, then starts it.
    void ActionBullet(float actionduration);
    // Eases the time scale toward `timescale`, held for `slowduration` seconds of game clock.
    void Slowmotion(float timescale, float slowduration);
    void TimeSet(float scale);
    // Records and switches off every camera and its listener (once per cut).
    void CameraActive();
    // Puts every camera and listener back as recorded, when the cameras are the same count.
    void CameraRestore();
    // Ends the action and hands the view back.
    void ClearTarget();

private:
    void turnAndFollow();
    bool started_ = false;  // initialFixedTimeStep holds the engine's own step
};
