// The Input system's frame step and its queries.
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input_state.h"

namespace platform {
namespace {

// Enum values serve directly as bit positions in the Edges sets and as array indices.
std::size_t index(Key k) { return static_cast<std::size_t>(k); }
std::size_t index(GamepadButton b) { return static_cast<std::size_t>(b); }
std::size_t index(MouseButton b) { return static_cast<std::size_t>(b); }

// Gives -1, 0 or 1. Opposite directions held together cancel to 0, while a main key and its
// alternative on the same side still count once. Key::Unknown marks an unused slot and never
// counts as held.
float keyTarget(const Edges<static_cast<std::size_t>(Key::Count)>& keys, const AxisBinding& a) {
    auto held = [&](Key k) { return k != Key::Unknown && keys.held[index(k)]; };
    float target = 0;
    if (held(a.positive) || held(a.altPositive)) target += 1;
    if (held(a.negative) || held(a.altNegative)) target -= 1;
    return target;
}

// Keys move the value toward the target at `sensitivity`, snapping through 0 when the
// direction flips, and let it fall back at `gravity`: the feel of a classic engine's axes.
float smoothKeys(float value, float target, const AxisBinding& a, float dt) {
    if (target == 0) return moveTowards(value, 0, a.gravity * dt);
    // Opposite signs give a negative product: at 0.6 with target -1 it is -0.6, so the value
    // restarts from 0 instead of first travelling back through 0.6.
    if (value * target < 0) value = 0;
    return moveTowards(value, target, a.sensitivity * dt);
}

// Fields not listed here, such as sensitivity, gravity and dead zone, keep what AxisBinding gives
// them by default.
std::vector<AxisBinding> defaultAxes() {
    AxisBinding h{"Horizontal", Key::A, Key::D, Key::LeftArrow, Key::RightArrow, GamepadAxis::LeftX};
    AxisBinding v{"Vertical", Key::S, Key::W, Key::DownArrow, Key::UpArrow, GamepadAxis::LeftY};
    return {h, v};
}

}  // namespace

Input::Input(Engine& engine, bool openDevices) : engine_(engine), state_(std::make_unique<State>()) {
    // Success is remembered so that the destructor shuts down the subsystem only if this object
    // started it.
    if (openDevices) state_->controllerSubsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (openDevices && !state_->controllerSubsystem)
        engine_.log().write(std::string("input: game controllers unavailable: ") + SDL_GetError());
    // The temporary vector lives until the loop ends, so its elements can be moved out. Going
    // through bindAxis() means a later binding of the same name replaces the default.
    for (AxisBinding& a : defaultAxes()) bindAxis(std::move(a));
    bindButton({"Jump", {Key::Space}, {GamepadButton::South}});
}

Input::~Input() {
    // Controllers are closed before their subsystem is shut down.
    for (Gamepad& p : state_->pads)
        if (p.controller) SDL_GameControllerClose(p.controller);
    if (state_->controllerSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Only copies the event; it takes effect in the next beginFrame(), so queries give steady answers
// during a frame.
void Input::handleSdlEvent(const void* sdlEvent) {
    if (sdlEvent) state_->queue.push_back(*static_cast<const SDL_Event*>(sdlEvent));
}

// Order matters: last frame's edges, deltas and touch phases are retired first, then the queued
// events are applied, and only then are axes and named buttons worked out, because they read the
// key and pad states the events leave behind.
void Input::beginFrame() {
    State& s = *state_;
    s.keys.newFrame();
    s.mouse.newFrame();
    for (Gamepad& p : s.pads) p.buttons.newFrame();
    s.mouseDelta = s.wheel = {};
    s.ageTouches();
    // The queue is moved out before the loop, so anything queued while events are applied waits
    // for the next frame and cannot disturb the iteration.
    std::vector<SDL_Event> events = std::exchange(s.queue, {});
    for (const SDL_Event& e : events) s.apply(e);
    // Runs after the events, so it overrides any position they set: a locked cursor on a 1280 x
    // 720 screen reads (640, 360).
    if (s.cursorLocked) s.mousePosition = {s.width / 2.0f, s.height / 2.0f};
    // Uses the unscaled step, so axis smoothing does not follow the game's time scale.
    s.updateAxes(engine_.time().unscaledDeltaTime);
    s.updateButtons();
}

namespace {
// New presses of this frame vanish; what was already held shows as let go.
template <std::size_t N>
void withhold(Edges<N>& e) {
    // This frame's presses are saved to mask their releases: if releaseAll() leaves up at 11 and
    // bit 1 is fresh, up becomes 01. Without the mask, callers would see a release whose press was
    // hidden from them.
    std::bitset<N> fresh = e.down;
    e.releaseAll();
    e.up &= ~fresh;
    e.down.reset();
}
}  // namespace

// Works on the results of a beginFrame() that has already run, so named buttons and axis values
// must be withheld as well as the raw states they came from.
void Input::withholdFrame() {
    State& s = *state_;
    // A touch that began this frame is dropped outright, so no later phase of it shows up without
    // its beginning.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Began; });
    // Otherwise the next ageTouches() would apply these phases to touches that remain.
    s.pending.clear();
    s.focusLost();
    withhold(s.keys);
    withhold(s.mouse);
    withhold(s.buttonEdges);
    for (Gamepad& p : s.pads) {
        withhold(p.buttons);
        p.axes.fill(0);
    }
    // Clears the smoothed values at once; left alone, they would still be read this frame and then
    // fall back gradually.
    std::fill(s.axisKeyValue.begin(), s.axisKeyValue.end(), 0.0f);
    s.mouseDelta = s.wheel = {};
}

// A finished touch stays visible for the frame in which it ended and is removed at the start of
// the next one.
void Input::State::ageTouches() {
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    // Touches count as still until this frame's events say otherwise. The pending phases must be
    // applied after this reset, or it would overwrite them; one whose finger is no longer listed
    // is skipped.
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (const PendingPhase& p : pending)
        if (Touch* t = touch(p.fingerId)) t->phase = p.phase;
    pending.clear();
}

// Picks the pad pushed furthest in either direction, keeping its sign; on a tie the earlier pad
// wins.
float Input::State::stickValue(const AxisBinding& a) const {
    if (!a.stick || pads.empty()) return 0;
    float best = 0;
    for (const Gamepad& p : pads) {
        float v = p.axes[static_cast<std::size_t>(*a.stick)];
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    if (std::fabs(best) < a.deadZone) return 0;
    // Rescaled past the dead zone so the value still starts from 0 at its edge.
    float magnitude = (std::fabs(best) - a.deadZone) / (1 - a.deadZone);
    // With a dead zone of 0.2, a stick at -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, returned as -0.5.
    // The division needs a dead zone below 1.
    return std::copysign(std::min(magnitude, 1.0f), best);
}

// Smooths the key part only, with axisKeyValue[i] belonging to axes[i]; sticks are read when an
// axis is queried.
void Input::State::updateAxes(float dt) {
    for (std::size_t i = 0; i < axes.size(); ++i)
        axisKeyValue[i] = smoothKeys(axisKeyValue[i], keyTarget(keys, axes[i]), axes[i], dt);
}

// A named button is held while any of its keys, or any of its buttons on any pad, is held. Letting
// go of one source while another is still down therefore does not release it.
void Input::State::updateButtons() {
    buttonEdges.newFrame();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const ButtonBinding& b = buttons[i];
        bool held = std::any_of(b.keys.begin(), b.keys.end(), [&](Key k) { return keys.held[index(k)]; });
        for (const Gamepad& p : pads)
            held = held || std::any_of(b.pads.begin(), b.pads.end(), [&](GamepadButton g) { return p.buttons.held[index(g)]; });
        if (held) buttonEdges.press(i);
        else buttonEdges.release(i);
    }
}

// --- screen ---

void Input::setScreenSize(int width, int height, float pixelsPerPoint) {
    // Zero or negative sizes become 1, and a density that is not positive becomes 1 too.
    state_->width = std::max(width, 1);
    state_->height = std::max(height, 1);
    state_->pixelsPerPoint = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
}
int Input::screenWidth() const { return state_->width; }
int Input::screenHeight() const { return state_->height; }

// --- touches and keys ---

const std::vector<Touch>& Input::touches() const { return state_->touches; }

bool Input::key(Key k) const { return state_->keys.held[index(k)]; }
bool Input::keyDown(Key k) const { return state_->keys.down[index(k)]; }
bool Input::keyUp(Key k) const { return state_->keys.up[index(k)]; }
// A name that matches no key reads as not pressed rather than as an error; the other two name
// queries do the same.
bool Input::key(std::string_view name) const { auto k = keyFromName(name); return k && key(*k); }
bool Input::keyDown(std::string_view name) const { auto k = keyFromName(name); return k && keyDown(*k); }
bool Input::keyUp(std::string_view name) const { auto k = keyFromName(name); return k && keyUp(*k); }
// Looks at keyboard keys only, not at mouse buttons, touches or gamepads.
bool Input::anyKeyDown() const { return state_->keys.down.any(); }

// --- mouse ---

bool Input::mouseButton(MouseButton b) const { return state_->mouse.held[index(b)]; }
bool Input::mouseButtonDown(MouseButton b) const { return state_->mouse.down[index(b)]; }
bool Input::mouseButtonUp(MouseButton b) const { return state_->mouse.up[index(b)]; }
Vec2 Input::mousePosition() const { return state_->mousePosition; }
Vec2 Input::mouseDelta() const { return state_->mouseDelta; }
Vec2 Input::mouseWheel() const { return state_->wheel; }
bool Input::cursorLocked() const { return state_->cursorLocked; }

// The flag alone makes beginFrame() hold the pointer at the screen centre, so that part works
// without a window as well.
void Input::setCursorLocked(bool locked) {
    if (state_->cursorLocked == locked) return;
    state_->cursorLocked = locked;
    // Only a real window has a cursor to capture; headless runs keep the flag alone.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

// --- axes and buttons ---

float Input::axis(std::string_view name) const {
    const State& s = *state_;
    for (std::size_t i = 0; i < s.axes.size(); ++i) {
        if (s.axes[i].name != name) continue;
        float stick = s.stickValue(s.axes[i]);
        // The larger magnitude wins with its sign, and keys win a tie: keys at 0.4 and stick at
        // -0.7 give -0.7.
        return std::fabs(stick) > std::fabs(s.axisKeyValue[i]) ? stick : s.axisKeyValue[i];
    }
    return 0;
}

// Skips the smoothing, so keys jump straight to -1, 0 or 1, but the stick still goes through its
// dead zone.
float Input::axisRaw(std::string_view name) const {
    const State& s = *state_;
    for (const AxisBinding& a : s.axes) {
        if (a.name != name) continue;
        float keys = keyTarget(s.keys, a), stick = s.stickValue(a);
        return std::fabs(stick) > std::fabs(keys) ? stick : keys;
    }
    return 0;
}

namespace {
// Passes fn the index of the first match, which is also the button's bit in buttonEdges. With no
// match it returns a value-initialised result, false for the callers below.
template <class Vec, class Fn>
auto findNamed(const Vec& list, std::string_view name, Fn fn) -> decltype(fn(std::size_t{})) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return fn(i);
    return {};
}
}  // namespace

bool Input::button(std::string_view name) const {
    // The bool() conversion makes the lambda return a plain value; indexing the bitset here yields
    // a proxy object, which findNamed() could not default-construct.
    return findNamed(state_->buttons, name, [&](std::size_t i) { return bool(state_->buttonEdges.held[i]); });
}
bool Input::buttonDown(std::string_view name) const {
    return findNamed(state_->buttons, name, [&](std::size_t i) { return bool(state_->buttonEdges.down[i]); });
}
bool Input::buttonUp(std::string_view name) const {
    return findNamed(state_->buttons, name, [&](std::size_t i) { return bool(state_->buttonEdges.up[i]); });
}

// Replacing an axis keeps its slot and its current smoothed value, so the value carries on from
// where it was.
void Input::bindAxis(AxisBinding binding) {
    State& s = *state_;
    for (std::size_t i = 0; i < s.axes.size(); ++i)
        if (s.axes[i].name == binding.name) {
            s.axes[i] = std::move(binding);
            return;
        }
    s.axes.push_back(std::move(binding));
    // Must grow together with axes, since both are read by the same index.
    s.axisKeyValue.push_back(0);
}

// Replacing keeps the index, and with it the button's held state in buttonEdges.
void Input::bindButton(ButtonBinding binding) {
    State& s = *state_;
    for (ButtonBinding& b : s.buttons)
        if (b.name == binding.name) {
            b = std::move(binding);
            return;
        }
    // buttonEdges has a fixed number of bits, one per named button. The check comes after the
    // search, so existing names can still be rebound when it is full.
    if (s.buttons.size() >= s.buttonEdges.held.size()) {
        engine_.log().write("input: too many named buttons, '" + binding.name + "' ignored");
        return;
    }
    s.buttons.push_back(std::move(binding));
}

// --- gamepads ---

int Input::gamepadCount() const { return static_cast<int>(state_->pads.size()); }

// No dead zone is applied here, unlike in axis(). The pad number is a position in the list, and
// one out of range reads as 0.
float Input::gamepadAxis(GamepadAxis a, int pad) const {
    if (pad < 0 || pad >= gamepadCount()) return 0;
    return state_->pads[pad].axes[static_cast<std::size_t>(a)];
}
bool Input::gamepadButton(GamepadButton b, int pad) const {
    // The range checks come first, so the list is never indexed with a bad pad number.
    return pad >= 0 && pad < gamepadCount() && state_->pads[pad].buttons.held[index(b)];
}
bool Input::gamepadButtonDown(GamepadButton b, int pad) const {
    return pad >= 0 && pad < gamepadCount() && state_->pads[pad].buttons.down[index(b)];
}
bool Input::gamepadButtonUp(GamepadButton b, int pad) const {
    return pad >= 0 && pad < gamepadCount() && state_->pads[pad].buttons.up[index(b)];
}

ControlScheme Input::controlScheme() const { return state_->scheme; }

// Calling it again returns the system already installed. A headless engine gets an Input that
// opens no controllers.
Input& installInput(Engine& engine) {
    if (Input* existing = engine.findSystem<Input>()) return *existing;
    auto input = std::make_unique<Input>(engine, !engine.headless());
    return static_cast<Input&>(engine.addSystem(std::move(input)));
}

}  // namespace platform
