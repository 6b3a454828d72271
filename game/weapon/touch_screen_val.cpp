/*
 * Turns one frame's finger touches into a press test, a pixel drag or a unit direction for a
 * single rectangle. Both drag readers pass each finger inside through one tracking step that
 * rewrites the two stored drag points, so with smoothing on, a second read in the same frame
 * measures from a reference that has already moved.
 */
#include "game/weapon/touch_screen_val.h"

using platform::Rect;
using platform::Touch;
using platform::TouchPhase;
using platform::Vec2;

bool TouchScreenVal::inside(Vec2 t) const {
    return t.x >= AreaTouch.x && t.x <= AreaTouch.right() && t.y >= AreaTouch.y && t.y <= AreaTouch.bottom();
}

bool TouchScreenVal::OnTouchPress(const TouchFrame& frame) const {
    for (const Touch& t : frame.touches) {
        bool pressing = t.phase == TouchPhase::Began || t.phase == TouchPhase::Stationary;
        if (pressing && inside(t.position)) return true;
    }
    return false;
}

bool TouchScreenVal::track(const Touch& t, bool fixdrag, const TouchFrame& frame, Vec2& displacement) {
    // Flips y to a top-left origin: on a screen 720 high, a touch at y 100 is stored at 620.
    Vec2 p{t.position.x, frame.screenHeight - t.position.y};
    if (t.phase == TouchPhase::Began) {
        controllerPositionNext = controllerPositionTemp = p;
        return false;
    }
    controllerPositionNext = p;
    // Measured before the reference moves. With follow 0.5, a finger 40 pixels away reports 40,
    // then 20 on the next call if it holds still.
    displacement = p - controllerPositionTemp;
    // Part of the way each call: a smoothed step instead of the whole drag since the finger went down.
    if (fixdrag) controllerPositionTemp = controllerPositionTemp + (p - controllerPositionTemp) * frame.follow;
    return true;
}

Vec2 TouchScreenVal::OnDragDirection(bool fixdrag, const TouchFrame& frame) {
    Vec2 result{};
    for (const Touch& t : frame.touches) {
        if (!inside(t.position)) continue;
        Vec2 d;
        if (track(t, fixdrag, frame, d)) result = d;
    }
    return result;
}

Vec2 TouchScreenVal::OnTouchDirection(bool fixdrag, const TouchFrame& frame) {
    Vec2 sum{};
    for (const Touch& t : frame.touches) {
        if (!inside(t.position)) continue;
        Vec2 d;
        // Turns y up again, undoing the flip made in tracking.
        if (track(t, fixdrag, frame, d)) sum = sum + Vec2{d.x, -d.y};
    }
    float length = sum.length();
    // Opposite drags can cancel to almost nothing; the threshold avoids dividing by zero.
    return length > 1e-5f ? sum / length : Vec2{};
}

void TouchScreenVal::Draw(platform::GuiOverlay& gui, std::string_view circle, bool bg) const {
    if (bg) gui.drawTexture(AreaTouch, circle);
    for (Vec2 p : {controllerPositionNext, controllerPositionTemp}) gui.drawTexture(Rect{p.x - 25, p.y - 25, 50, 50}, circle);
}
