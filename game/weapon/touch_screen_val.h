// TouchScreenVal: one rectangle of the screen that reports presses, drags and drag directions
// of the fingers inside it. A plain object: the caller hands it this frame's touches.
#pragma once
#include <span>
#include <string_view>

#include "platform/gui/gui.h"
#include "platform/input/input.h"

// The fingers of one frame, the screen height they are measured against, and the share of
// the way the drag's reference point moves toward the finger at each smoothed read (half at a
// frame of 1/60 s; the look sets it for longer or shorter frames).
struct TouchFrame {
    std::span<const platform::Touch> touches;
    float screenHeight = 0;
    float follow = 0.5f;
};

class TouchScreenVal {
public:
    platform::Rect AreaTouch;                  // touch area, pixels, origin lower-left, edges inclusive
    platform::Vec2 controllerPositionTemp{};   // reference point of the current drag, origin top-left
    platform::Vec2 controllerPositionNext{};   // latest point of the current drag, origin top-left

    // A touch area over `position`.
    explicit TouchScreenVal(platform::Rect position) : AreaTouch(position) {}

    // Whether a finger inside the area has just begun or is held still.
    bool OnTouchPress(const TouchFrame& frame) const;
    // Summed drag of the fingers inside, y up, as a unit vector (zero when too small).
    platform::Vec2 OnTouchDirection(bool fixdrag, const TouchFrame& frame);
    // Drag of the last finger inside since its reference point, pixels, y down.
    platform::Vec2 OnDragDirection(bool fixdrag, const TouchFrame& frame);
    // Draws `circle` over the area (when `bg`) and at both drag points, 50 pixels wide.
    void Draw(platform::GuiOverlay& gui, std::string_view circle, bool bg) const;

    // Whether a raw touch position (origin lower-left) lies in the area, edges included.
    bool inside(platform::Vec2 touch) const;

private:
    // Moves the drag points for one touch; returns its displacement, or nothing when it just began.
    bool track(const platform::Touch& touch, bool fixdrag, const TouchFrame& frame, platform::Vec2& displacement);
};
