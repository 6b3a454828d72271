#include "game/weapon/desktop_controls.h"

#include <cmath>

#include "game/hunt/hunt_counters.h"
#include "game/weapon/how_to.h"
#include "game/weapon/mouse_looking.h"
#include "platform/uibridge/uibridge.h"

using platform::ControlScheme;
using platform::GamepadAxis;
using platform::GamepadButton;
using platform::Input;
using platform::MouseButton;
using platform::Touch;
using platform::TouchPhase;
using platform::Vec2;

void DesktopControls::describe(platform::TypeBuilder<DesktopControls>& t) {
    t.field("Rifle", &DesktopControls::Rifle).field("mouseScale", &DesktopControls::mouseScale);
    t.field("stickSpeed", &DesktopControls::stickSpeed).field("triggerPress", &DesktopControls::triggerPress);
}

Vec2 DesktopControls::anchor(const Input& input) const {
    return {static_cast<float>(input.screenWidth()) * 0.75f, static_cast<float>(input.screenHeight()) * 0.5f};
}

void DesktopControls::send(const char* method, const platform::MessageArg& arg) {
    if (Rifle) engine().sendMessage(*Rifle.get(), method, arg);
}

void DesktopControls::moveFinger(Input& input, MouseLooking& look) {
    // A real finger drags by itself; ours would only overwrite its drag with a still one.
    if (input.controlScheme() == ControlScheme::Touch) {
        down_ = false;
        return;
    }
    if (!down_) {
        down_ = true;
        position_ = anchor(input);
        look.feedTouch({kFingerId, TouchPhase::Began, position_, {}});
        return;
    }
    Vec2 delta{};
    if (input.controlScheme() == ControlScheme::Mouse) delta = input.mouseDelta() * mouseScale;
    Vec2 stick{input.gamepadAxis(GamepadAxis::RightX), input.gamepadAxis(GamepadAxis::RightY)};
    delta = delta + stick * (stickSpeed * engine().time().unscaledDeltaTime);
    position_ = position_ + delta;
    Vec2 from = anchor(input);
    // Near the area's edge the finger lifts, counting this last move, and comes down again at
    // the centre on the next frame: a mouse can travel for ever, a finger cannot.
    bool farOut = std::fabs(position_.x - from.x) > from.x / 3 - 2 || std::fabs(position_.y - from.y) > from.y - 2;
    TouchPhase phase = farOut ? TouchPhase::Ended : (delta == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved);
    look.feedTouch({kFingerId, phase, position_, delta});
    if (farOut) down_ = false;
}

void DesktopControls::mouseButtons(Input& input) {
    if (input.controlScheme() != ControlScheme::Mouse) return;  // a tap also arrives as a click
    // A click on a button (resume, an exit) is the button's alone, never also a shot.
    if (const auto* bridge = engine().findSystem<platform::UiBridge>(); bridge && bridge->mouseTaken()) return;
    if (input.mouseButtonDown(MouseButton::Left)) send("Shoot");
    if (input.mouseButtonDown(MouseButton::Right)) send("Zoom");
    float wheel = input.mouseWheel().y;
    if (wheel > 0) send("ZoomDelta", 1);
    if (wheel < 0) send("ZoomDelta", -1);
}

void DesktopControls::padButtons(Input& input, MouseLooking* look) {
    if (input.gamepadButtonDown(GamepadButton::Start)) sendGame("pause");
    if (look && input.gamepadButtonDown(GamepadButton::South)) look->Holdbreath(0);
    if (look && input.gamepadButtonUp(GamepadButton::South)) look->Holdbreath(1);
    bool right = input.gamepadAxis(GamepadAxis::RightTrigger) > triggerPress;
    bool left = input.gamepadAxis(GamepadAxis::LeftTrigger) > triggerPress;
    bool playing = Game::counters(engine()).game_state == Game::kPlaying;
    if (playing && right && !rightTrigger_) send("Shoot");
    if (playing && left && !leftTrigger_) send("Zoom");
    rightTrigger_ = right;
    leftTrigger_ = left;
    if (!playing) return;
    if (input.gamepadButtonDown(GamepadButton::RightShoulder)) send("ZoomDelta", 1);
    if (input.gamepadButtonDown(GamepadButton::LeftShoulder)) send("ZoomDelta", -1);
}

void DesktopControls::onFrame() {
    Input* input = engine().findSystem<Input>();
    if (!input) return;
    MouseLooking* look = getComponent<MouseLooking>();
    if (look) moveFinger(*input, *look);
    // The HUD hides its rifle buttons outside play; so do these.
    if (Game::counters(engine()).game_state == Game::kPlaying) mouseButtons(*input);
    // P is the keyboard's pause everywhere, the range included, where Escape leaves the hunt.
    if (input->keyDown(platform::Key::P)) sendGame("pause");
    padButtons(*input, look);
}

// Escape pauses the hunt (the hunt controller's rule) and, on the desktop, resumes it too — in
// hunt scenes without the help overlay, whose Escape goes back to the first scene; P resumes
// everywhere. Done after every frame call, against the state the previous frame ended with, so
// the key that paused never also resumes, whatever the scene order.
void DesktopControls::onLateFrame() {
    Input* input = engine().findSystem<Input>();
    bool paused = Game::counters(engine()).game_state == Game::kPaused;
    bool resumeKey = input && (input->keyDown(platform::Key::P) || (input->backPressed() && !helpOverlay()));
    if (resumeKey && paused && pausedBefore_) sendGame("resume");
    pausedBefore_ = Game::counters(engine()).game_state == Game::kPaused;
}

void DesktopControls::sendGame(const char* method) {
    if (platform::GameObject* game = engine().world().find("Game")) engine().sendMessage(*game, method);
}

bool DesktopControls::helpOverlay() const { return !engine().world().findComponents<HowTo>().empty(); }
