// DesktopControls: the rifle played with a mouse or a gamepad, through the same doors as a
// phone. Mouse motion and the right stick move a finger of our own over the right half of the
// screen, so MouseLooking's sway, breath and recoil treat them as a drag; buttons send the
// rifle the messages its HUD buttons send, except a click the UI took. Left Shift (breath) is
// GunHanddle's; Escape pauses through the hunt controller and resumes through these controls
// (not where the help overlay has Escape); P pauses and resumes in every hunt.
#pragma once
#include "platform/core/core.h"
#include "platform/input/input.h"

class MouseLooking;

class DesktopControls : public platform::Component {
public:
    platform::ObjectRef Rifle;   // receives "Shoot", "Zoom" and "ZoomDelta"
    float mouseScale = 1;        // finger pixels per pixel of mouse motion
    float stickSpeed = 900;      // finger pixels per second with the right stick fully over
    float triggerPress = 0.5f;   // a trigger pulled past this counts as pressed

    static void describe(platform::TypeBuilder<DesktopControls>& t);
    void onFrame() override;
    void onLateFrame() override;

    // Whether our finger is on the screen now, and where (pixels, origin lower-left).
    bool fingerDown() const { return down_; }
    platform::Vec2 fingerPosition() const { return position_; }

    static constexpr std::int64_t kFingerId = -100;  // never a real finger's id

private:
    void moveFinger(platform::Input& input, MouseLooking& look);
    void mouseButtons(platform::Input& input);
    void padButtons(platform::Input& input, MouseLooking* look);
    void send(const char* method, const platform::MessageArg& arg = {});
    // Sends `method` to the hunt controller's object, "Game".
    void sendGame(const char* method);
    platform::Vec2 anchor(const platform::Input& input) const;

    bool down_ = false;
    platform::Vec2 position_{};
    bool helpOverlay() const;

    bool rightTrigger_ = false, leftTrigger_ = false;
    bool pausedBefore_ = false;  // the hunt was paused when the last frame ended
};
