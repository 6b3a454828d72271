// MouseLooking: the camera look of the player's rig. A drag on the right half of the screen
// turns the view; a breathing sway plays while the scope is up, holding the breath calms it,
// and each shot's recoil settles back. GunHanddle maps the hold-breath key.
#pragma once
#include <optional>
#include <vector>

#include "game/weapon/touch_screen_val.h"
#include "platform/core/core.h"

class MouseLooking : public platform::Component {
public:
    float sensitivityX = 0;  // degrees per pixel per second of drag; the rifle writes it every frame
    float sensitivityY = 0;  // copied from sensitivityX every frame
    float minimumX = -360, maximumX = 360;  // yaw limits, degrees
    float minimumY = -60, maximumY = 60;    // pitch limits, degrees
    float noiseX = 0.1f, noiseY = 0.1f;     // sway strength
    bool Noise = false;                     // sway on; the rifle sets it while the scope is up

    static void describe(platform::TypeBuilder<MouseLooking>& t);
    void onStart() override;
    void onFrame() override;

    // Sway factor target: 1 breathing, 0 breath held.
    void Holdbreath(float val) { breathHolderValtarget = val; }
    // The touch HUD's breath button: 1 while it is held down holds the breath, 0 lets it go.
    void breathButton(int held) { Holdbreath(held ? 0.0f : 1.0f); }
    // Recoil: the view is lifted by `val` degrees and settles back.
    void Stun(float val) { stunY = val; }
    // Wraps once below -360 or above 360, then clamps to [min, max].
    static float ClampAngle(float angle, float min, float max);

    // A finger for the next look step, after the real ones: the desktop controls drag through it.
    void feedTouch(const platform::Touch& touch) { fed_.push_back(touch); }

    // Working state, read by the rifle's tests and the help overlay.
    float yaw() const { return rotationX; }
    float pitch() const { return rotationY; }
    float recoil() const { return stunY; }
    float breath() const { return breathHolderVal; }
    platform::Vec2 sway() const { return {noisedeltaX, noisedeltaY}; }
    const TouchScreenVal* touchArea() const { return touch ? &*touch : nullptr; }

private:
    // The sway's pulls and drift over `realSeconds`; returns the drift, degrees (yaw, pitch).
    platform::Vec2 swayStep(float realSeconds);
    TouchFrame gatherTouches();

    float rotationX = 0, rotationY = 0;
    float rotationXtemp = 0, rotationYtemp = 0;
    platform::Quat originalRotation;
    float noisedeltaX = 0, noisedeltaY = 0;
    float swayPhase_ = 1;  // how much of the sway's current tuning frame has passed (1: all, pull next)
    float stunY = 0;
    float breathHolderValtarget = 1;
    float breathHolderVal = 1;
    std::optional<TouchScreenVal> touch;
    std::vector<platform::Touch> frameTouches_, fed_;
};

// GunHanddle: Left Shift held is the breath held.
class GunHanddle : public platform::Component {
public:
    platform::ObjectRef Guns;  // the rifle

    static void describe(platform::TypeBuilder<GunHanddle>& t);
    void onFrame() override;
};
