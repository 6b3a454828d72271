// Turning SDL events into this frame's input state; every event, real or scripted, lands here.
#include <algorithm>
#include <cmath>

#include "platform/input/input_state.h"
#include "platform/input/keys.h"

namespace platform {
namespace {

using input_detail::keyFromSdl;
using input_detail::padAxisFromSdl;
using input_detail::padButtonFromSdl;

// Translates one SDL event at a time into changes to Input::State. State::apply picks a helper by
// event type; the helper converts SDL's top-left, y-down values to the lower-left, y-up pixels
// that readers see, then updates touches, switches, pads or pointer. Presses and releases go
// through Edges, so a repeated press or release raises no second edge. Motion and wheel amounts
// add up within a frame, while positions hold the latest value. Most helpers also record which
// control scheme was used last.
constexpr float kSchemeStickThreshold = 0.5f;  // a resting stick's drift must not steal the scheme

// The slots equal the MouseButton values and index the three-switch Edges set. Extra side buttons
// give -1, which the caller must drop before indexing.
int mouseSlot(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

float axisValue(GamepadAxis axis, Sint16 raw) {
    // Sint16 reaches -32768, which divides to slightly below -1; the clamp keeps the range exact.
    float v = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
    // SDL's sticks point y down; the game's axes point up.
    if (axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY) v = -v;
    return v;
}

// Ends a touch; one that began this frame keeps its Began for this frame and ends in the next.
void endTouch(Input::State& s, Touch& t, TouchPhase phase) {
    // A quick tap can deliver its down and up before the game reads either. Overwriting the phase
    // here would hide the tap from code that looks for Began, so the end waits in pending.
    if (t.phase == TouchPhase::Began) {
        s.pending.push_back({t.fingerId, phase});
    } else {
        t.phase = phase;
    }
}

void fingerDown(Input::State& s, const SDL_TouchFingerEvent& f) {
    // A finger id that comes down again replaces its old entry, so touch() finds a single match
    // per id.
    std::erase_if(s.touches, [&](const Touch& t) { return t.fingerId == f.fingerId; });
    // A leftover pending end would otherwise apply to the new touch that has the same id.
    std::erase_if(s.pending, [&](const PendingPhase& p) { return p.fingerId == f.fingerId; });
    Touch t;
    t.fingerId = f.fingerId;
    t.phase = TouchPhase::Began;
    // SDL gives finger positions as fractions of the window from the top-left. On a 1280x720
    // screen, (0.25, 0.25) becomes (320, 540).
    t.position = {f.x * s.width, (1 - f.y) * s.height};
    s.touches.push_back(t);
}

void fingerMotion(Input::State& s, const SDL_TouchFingerEvent& f) {
    Touch* t = s.touch(f.fingerId);
    // An ended touch can still be in the list, and late motion must not bring it back to Moved.
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Cancelled) return;
    Vec2 next{f.x * s.width, (1 - f.y) * s.height};
    // Several motions in one frame add up: steps of 10 and 5 pixels leave a delta of 15.
    t->deltaPosition = t->deltaPosition + (next - t->position);
    t->position = next;
    // A touch that moves in its first frame still reads as Began, though its position is already
    // updated.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void fingerUp(Input::State& s, const SDL_TouchFingerEvent& f) {
    Touch* t = s.touch(f.fingerId);
    if (!t) return;
    Vec2 last{f.x * s.width, (1 - f.y) * s.height};
    // The finger may lift away from its last reported motion, so that final stretch counts toward
    // the delta too.
    t->deltaPosition = t->deltaPosition + (last - t->position);
    t->position = last;
    endTouch(s, *t, TouchPhase::Ended);
}

void finger(Input::State& s, const SDL_Event& e) {
    // Touches SDL makes from the mouse are still the mouse as far as the scheme goes.
    if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) s.scheme = ControlScheme::Touch;
    if (e.type == SDL_FINGERDOWN) fingerDown(s, e.tfinger);
    else if (e.type == SDL_FINGERMOTION) fingerMotion(s, e.tfinger);
    else fingerUp(s, e.tfinger);
}

void keyEvent(Input::State& s, const SDL_KeyboardEvent& k) {
    Key key = keyFromSdl(k.keysym.sym);
    // Set before the Unknown check, so a key without a mapping still switches the scheme.
    s.scheme = ControlScheme::Mouse;
    if (key == Key::Unknown) return;
    auto i = static_cast<std::size_t>(key);
    if (k.type == SDL_KEYDOWN) s.keys.press(i);  // repeats find it held already: no new edge
    else s.keys.release(i);
}

void mouseMotion(Input::State& s, const SDL_MouseMotionEvent& m) {
    if (m.which != SDL_TOUCH_MOUSEID) s.scheme = ControlScheme::Mouse;
    s.mouseDelta = s.mouseDelta + Vec2{m.xrel * s.pixelsPerPoint, -m.yrel * s.pixelsPerPoint};
    // Mouse coordinates come in window points. With 2 pixels per point and a height of 1440, y =
    // 100 becomes 1440 - 200 = 1240.
    s.mousePosition = {m.x * s.pixelsPerPoint, s.height - m.y * s.pixelsPerPoint};
}

void onMouseButton(Input::State& s, const SDL_MouseButtonEvent& b) {
    if (b.which != SDL_TOUCH_MOUSEID) s.scheme = ControlScheme::Mouse;
    // Updated before the slot check, so a press of an unmapped button still moves the pointer.
    s.mousePosition = {b.x * s.pixelsPerPoint, s.height - b.y * s.pixelsPerPoint};
    int slot = mouseSlot(b.button);
    if (slot < 0) return;
    if (b.type == SDL_MOUSEBUTTONDOWN) s.mouse.press(slot);
    else s.mouse.release(slot);
}

void onMouseWheel(Input::State& s, const SDL_MouseWheelEvent& w) {
    if (w.which != SDL_TOUCH_MOUSEID) s.scheme = ControlScheme::Mouse;
    // SDL marks the wheel as flipped when the system reverses scrolling; multiplying by -1
    // restores the usual direction.
    float flip = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    s.wheel = s.wheel + Vec2{w.preciseX * flip, w.preciseY * flip};
}

void padAdded(Input::State& s, const SDL_ControllerDeviceEvent& d) {
    if (!s.controllerSubsystem) {
        s.pad(d.which);  // scripted: the number given is the pad's id
        return;
    }
    // For an added device, `which` is a device index, not the instance id that later events carry,
    // so the id is read from the opened controller.
    SDL_GameController* gc = SDL_GameControllerOpen(d.which);
    if (!gc) return;
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    Gamepad& pad = s.pad(id);
    // SDL counts opens of the same controller, so this close only gives back the extra one.
    if (pad.controller) SDL_GameControllerClose(gc);  // already open under this id
    else pad.controller = gc;
}

void padRemoved(Input::State& s, const SDL_ControllerDeviceEvent& d) {
    auto it = std::find_if(s.pads.begin(), s.pads.end(), [&](const Gamepad& p) { return p.instanceId == d.which; });
    if (it == s.pads.end()) return;
    // Gamepad has no destructor that closes the handle, so it must be closed before the entry is
    // erased.
    if (it->controller) SDL_GameControllerClose(it->controller);
    // Later pads move down one place: pad 1 becomes pad 0.
    s.pads.erase(it);
}

void padButton(Input::State& s, const SDL_ControllerButtonEvent& b) {
    GamepadButton button = padButtonFromSdl(b.button);
    // Unmapped buttons return before pad() is called, so they neither add a pad nor change the
    // scheme.
    if (button == GamepadButton::Count) return;
    Gamepad& pad = s.pad(b.which);
    s.scheme = ControlScheme::Controller;
    if (b.state == SDL_PRESSED) pad.buttons.press(static_cast<std::size_t>(button));
    else pad.buttons.release(static_cast<std::size_t>(button));
}

void padAxis(Input::State& s, const SDL_ControllerAxisEvent& a) {
    GamepadAxis axis = padAxisFromSdl(a.axis);
    if (axis == GamepadAxis::Count) return;
    float v = axisValue(axis, a.value);
    s.pad(a.which).axes[static_cast<std::size_t>(axis)] = v;
    // The value is stored either way; only the scheme waits for the threshold. A reading of -0.6
    // switches it, 0.3 does not, and triggers count as well as sticks.
    if (std::fabs(v) >= kSchemeStickThreshold) s.scheme = ControlScheme::Controller;
}

void windowEvent(Input::State& s, const SDL_WindowEvent& w) {
    if (w.event == SDL_WINDOWEVENT_FOCUS_LOST) s.focusLost();
}

}  // namespace

// The event type decides which member of the SDL_Event union is valid, so each helper must be
// reached only through its own cases.
void Input::State::apply(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN: case SDL_FINGERMOTION: case SDL_FINGERUP: finger(*this, e); break;
        case SDL_KEYDOWN: case SDL_KEYUP: keyEvent(*this, e.key); break;
        case SDL_MOUSEMOTION: mouseMotion(*this, e.motion); break;
        case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: onMouseButton(*this, e.button); break;
        case SDL_MOUSEWHEEL: onMouseWheel(*this, e.wheel); break;
        case SDL_CONTROLLERDEVICEADDED: padAdded(*this, e.cdevice); break;
        case SDL_CONTROLLERDEVICEREMOVED: padRemoved(*this, e.cdevice); break;
        case SDL_CONTROLLERBUTTONDOWN: case SDL_CONTROLLERBUTTONUP: padButton(*this, e.cbutton); break;
        case SDL_CONTROLLERAXISMOTION: padAxis(*this, e.caxis); break;
        case SDL_WINDOWEVENT: windowEvent(*this, e.window); break;
        case SDL_APP_WILLENTERBACKGROUND: focusLost(); break;
        default: break;
    }
}

// Releases that happen while the window is away may not be reported, so everything held is let go
// here. Switches that were held get an up edge, and touches that began this frame get their cancel
// through pending.
void Input::State::focusLost() {
    for (Touch& t : touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled) endTouch(*this, t, TouchPhase::Cancelled);
    keys.releaseAll();
    mouse.releaseAll();
    for (Gamepad& p : pads) p.buttons.releaseAll();
}

// Finds the pad or appends a new one, which keeps connection order. The reference points into a
// vector, so it must not be kept across a call that adds or removes a pad.
Gamepad& Input::State::pad(int instanceId) {
    for (Gamepad& p : pads)
        if (p.instanceId == instanceId) return p;
    pads.push_back({});
    pads.back().instanceId = instanceId;
    return pads.back();
}

// Ended touches are found too, so callers check the phase where it matters. The pointer is good
// only until the touch list changes.
Touch* Input::State::touch(std::int64_t fingerId) {
    for (Touch& t : touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

}  // namespace platform
