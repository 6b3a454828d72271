// Scripted input for the autoplay bot and tests: each call builds the SDL event a real
// device would send and hands it to the same path, so scripted and real input cannot drift.
#include <cmath>

#include "platform/input/input_state.h"
#include "platform/input/keys.h"

namespace platform {
namespace {

// Builds SDL events from values in the game's own units and passes them to handleSdlEvent. The
// conversions are the reverse of those in the event code: lower-left pixels become window
// fractions or points from the top-left, and stick y is negated. Screen size, scale and pointer
// position are read from the state at the moment of the call, so set the screen size before
// injecting positions.
SDL_Event blank(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// Reverses axisValue. LeftY at 0.5 is negated, scaled to -16383.5 and rounded to -16384, which
// reads back as about 0.5. Clamping first keeps the result inside Sint16.
Sint16 rawAxis(GamepadAxis axis, float value) {
    if (axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY) value = -value;
    return static_cast<Sint16>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767));
}

}  // namespace

void Input::injectTouch(std::int64_t fingerId, TouchPhase phase, Vec2 position) {
    Uint32 type = phase == TouchPhase::Began ? SDL_FINGERDOWN : phase == TouchPhase::Ended ? SDL_FINGERUP : SDL_FINGERMOTION;
    if (phase == TouchPhase::Stationary || phase == TouchPhase::Cancelled) return;  // not events a finger sends
    SDL_Event e = blank(type);
    // Any id other than SDL_MOUSE_TOUCHID makes finger() switch the scheme to Touch.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = fingerId;
    e.tfinger.x = position.x / state_->width;
    // At height 720, y = 540 becomes 0.25, which fingerDown turns back into 540.
    e.tfinger.y = 1 - position.y / state_->height;
    handleSdlEvent(&e);
}

void Input::injectKey(Key k, bool down) {
    SDL_Event e = blank(down ? SDL_KEYDOWN : SDL_KEYUP);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Key::Unknown becomes SDLK_UNKNOWN, which presses nothing but still sets the scheme.
    e.key.keysym.sym = input_detail::sdlFromKey(k);
    handleSdlEvent(&e);
}

void Input::injectMouseButton(MouseButton b, bool down) {
    // Listed in MouseButton order. SDL numbers middle before right, so casting the enum would swap
    // them.
    static constexpr Uint8 kSdlButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    SDL_Event e = blank(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
    e.button.button = kSdlButtons[static_cast<int>(b)];
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Where the pointer is now, in window points from the top-left, as SDL reports it.
    Vec2 at = state_->mousePosition;
    // Rounds to whole points, and the event writes the position back: at 2 pixels per point, x =
    // 101 becomes point 51, then 102.
    e.button.x = static_cast<Sint32>(std::lround(at.x / state_->pixelsPerPoint));
    e.button.y = static_cast<Sint32>(std::lround((state_->height - at.y) / state_->pixelsPerPoint));
    handleSdlEvent(&e);
}

// A pointer motion to `at` by `delta`, both in pixels with the origin lower-left.
static SDL_Event motionEvent(Vec2 at, Vec2 delta, int height, float ppp) {
    SDL_Event e = blank(SDL_MOUSEMOTION);
    e.motion.x = static_cast<Sint32>(std::lround(at.x / ppp));
    e.motion.y = static_cast<Sint32>(std::lround((height - at.y) / ppp));
    e.motion.xrel = static_cast<Sint32>(std::lround(delta.x / ppp));
    // Up is negative in SDL, and mouseMotion negates it again. Movement under half a point rounds
    // to zero.
    e.motion.yrel = static_cast<Sint32>(std::lround(-delta.y / ppp));
    return e;
}

void Input::injectMouseMove(Vec2 position) {
    // The delta is measured from the pointer position held at the time of this call.
    SDL_Event e = motionEvent(position, position - state_->mousePosition, state_->height, state_->pixelsPerPoint);
    handleSdlEvent(&e);
}

void Input::injectMouseMotion(Vec2 delta) {
    // Passes the current position along unchanged, so only the delta carries the movement.
    SDL_Event e = motionEvent(state_->mousePosition, delta, state_->height, state_->pixelsPerPoint);
    handleSdlEvent(&e);
}

void Input::injectWheel(Vec2 amount) {
    SDL_Event e = blank(SDL_MOUSEWHEEL);
    // onMouseWheel reads these precise values; the whole-number fields below drop fractions, so
    // 0.5 becomes 0 there.
    e.wheel.preciseX = amount.x;
    e.wheel.preciseY = amount.y;
    e.wheel.x = static_cast<Sint32>(amount.x);
    e.wheel.y = static_cast<Sint32>(amount.y);
    handleSdlEvent(&e);
}

void Input::injectGamepadButton(int instanceId, GamepadButton b, bool down) {
    SDL_Event e = blank(down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP);
    e.cbutton.which = instanceId;
    e.cbutton.button = static_cast<Uint8>(input_detail::sdlFromPadButton(b));
    // padButton decides press or release from this field, not from the event type.
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    handleSdlEvent(&e);
}

void Input::injectGamepadAxis(int instanceId, GamepadAxis a, float value) {
    SDL_Event e = blank(SDL_CONTROLLERAXISMOTION);
    e.caxis.which = instanceId;
    e.caxis.axis = static_cast<Uint8>(input_detail::sdlFromPadAxis(a));
    // rawAxis negates stick y here so that up reads as positive again after axisValue.
    e.caxis.value = rawAxis(a, value);
    handleSdlEvent(&e);
}

void Input::injectFocusLost() {
    SDL_Event e = blank(SDL_WINDOWEVENT);
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    handleSdlEvent(&e);
}

}  // namespace platform
