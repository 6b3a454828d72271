// platform/input — what the player's hands do, as one frame's state: touches, mouse, keys,
// gamepads, named axes and buttons, cursor lock and the control scheme last used.
// Owns: the Input system and its key, touch and gamepad vocabulary.
// Uses: platform/core (the engine system, the control scheme, vectors), SDL2 events and the
// SDL game-controller API (inside its .cpp files only).
// Never touches: the window, the GPU, the audio device, nor any game rule; the window's event
// pump hands every SDL event to Input::handleSdlEvent and that is the only way in.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/control_scheme.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace platform {

// Keys by their meaning on the keyboard layout (the F key is the key that types "f").
// The Android back button arrives as Escape, so every back-key check serves both.
enum class Key : std::uint16_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash,
    Count
};
// Lower-case name of a key ("a", "space", "left shift", "up", "f11"); "" for Unknown.
std::string_view keyName(Key key);
// The key a name stands for (the names keyName gives), or nullopt.
std::optional<Key> keyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen this frame. Positions are screen pixels with the origin at the
// LOWER-left corner (y up); delta is the movement since the last frame in the same axes.
struct Touch {
    std::int64_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 deltaPosition;
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

// The device last used; values as the UI toolkit and the game number them.

enum class GamepadButton {
    South, East, West, North, Back, Guide, Start, LeftStick, RightStick,
    LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
// Sticks read -1..1 with y UP positive; triggers read 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// A named axis: two keys pairs pulling toward -1 and +1, smoothed, and a stick axis taken raw.
struct AxisBinding {
    std::string name;
    Key negative = Key::Unknown, positive = Key::Unknown;
    Key altNegative = Key::Unknown, altPositive = Key::Unknown;
    std::optional<GamepadAxis> stick;
    float sensitivity = 3;  // units per second the key value moves toward its target
    float gravity = 3;      // units per second it falls back to 0 when no key is held
    float deadZone = 0.19f; // stick values closer to 0 read as 0
};

// A named button held by any of its keys or gamepad buttons.
struct ButtonBinding {
    std::string name;
    std::vector<Key> keys;
    std::vector<GamepadButton> pads;
};

// This frame's input. Events are queued as they arrive and applied at this system's turn at
// the frame's start (beginFrame), which is also where "went down / went up this frame" edges
// and touch phases advance. The window pumps its events just before that turn (platform/systems
// installs it first), so what the player did reaches the game in the frame that follows it.
class Input : public EngineSystem {
public:
    // `openDevices`: SDL's game-controller subsystem is started (never in a headless run).
    explicit Input(Engine& engine, bool openDevices = false);
    ~Input() override;

    // The one way in: an SDL_Event (passed as a pointer to keep SDL out of this header).
    void handleSdlEvent(const void* sdlEvent);
    void beginFrame() override;
    // A new scene starts with the cursor free: only a screen that aims locks it again.
    void sceneLoaded() override { setCursorLocked(false); }

    // --- screen ---
    // The drawable size in pixels, and pixels per window point for mouse coordinates.
    void setScreenSize(int width, int height, float pixelsPerPoint = 1);
    int screenWidth() const;   // pixels; 1280 until the window says otherwise
    int screenHeight() const;  // pixels; 720 until the window says otherwise

    // --- touches ---
    // Every finger of this frame, in the order they touched down.
    const std::vector<Touch>& touches() const;
    int touchCount() const { return static_cast<int>(touches().size()); }

    // --- keys ---
    bool key(Key k) const;        // held
    bool keyDown(Key k) const;    // went down this frame
    bool keyUp(Key k) const;      // went up this frame
    // The same by key name ("left shift", "f"); false for an unknown name.
    bool key(std::string_view name) const;
    bool keyDown(std::string_view name) const;
    bool keyUp(std::string_view name) const;
    bool anyKeyDown() const;  // some key went down this frame
    // The back key (Escape, or the Android back button) went down this frame.
    bool backPressed() const { return keyDown(Key::Escape); }

    // --- mouse (position in pixels, origin at the LOWER-left, like touches) ---
    bool mouseButton(MouseButton b) const;  // held; the Down/Up forms give this frame's edges
    bool mouseButtonDown(MouseButton b) const;
    bool mouseButtonUp(MouseButton b) const;
    Vec2 mousePosition() const;
    // Motion this frame in pixels, y up; keeps coming while the cursor is locked.
    Vec2 mouseDelta() const;
    // Wheel turned this frame (y positive away from the player).
    Vec2 mouseWheel() const;
    // Hides the cursor and keeps it at the screen centre; motion still reaches mouseDelta.
    void setCursorLocked(bool locked);
    bool cursorLocked() const;

    // --- named axes and buttons ---
    // Smoothed value in -1..1 ("Horizontal", "Vertical"); 0 for an unknown name.
    float axis(std::string_view name) const;
    // Unsmoothed: -1, 0 or 1 from keys, or the stick past its dead zone.
    float axisRaw(std::string_view name) const;
    // A named button ("Jump") held, gone down or gone up this frame; false for an unknown name.
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;
    // Replaces or adds a binding of that name.
    void bindAxis(AxisBinding binding);
    void bindButton(ButtonBinding binding);

    // --- gamepads, in connection order ---
    int gamepadCount() const;
    // Axis and button reads of one pad; 0 / false for a pad that is not there.
    float gamepadAxis(GamepadAxis a, int pad = 0) const;
    bool gamepadButton(GamepadButton b, int pad = 0) const;
    bool gamepadButtonDown(GamepadButton b, int pad = 0) const;
    bool gamepadButtonUp(GamepadButton b, int pad = 0) const;

    // The device of the latest key, pointer, finger or controller event (Mouse at start).
    ControlScheme controlScheme() const;

    // --- scripted input (autoplay bot, tests); each builds an SDL event and hands it in ---
    // Began, Moved or Ended at `position` (pixels, lower-left origin).
    void injectTouch(std::int64_t fingerId, TouchPhase phase, Vec2 position);
    void injectKey(Key k, bool down);  // press or release, as the keyboard sends it
    void injectMouseButton(MouseButton b, bool down);  // at the pointer's current position
    // Moves the pointer to `position` (pixels, lower-left origin).
    void injectMouseMove(Vec2 position);
    // Relative motion (pixels, y up), as a locked cursor reports it.
    void injectMouseMotion(Vec2 delta);
    void injectWheel(Vec2 amount);  // y positive away from the player
    // A pad event from the pad `instanceId` (one not seen before joins the pads).
    void injectGamepadButton(int instanceId, GamepadButton b, bool down);
    void injectGamepadAxis(int instanceId, GamepadAxis a, float value);  // value as gamepadAxis reads it
    // Window focus lost: touches are cancelled and held keys and buttons released.
    void injectFocusLost();

    // A layer above the game (an ad card) took this frame's input, after reading it: the game
    // sees what it held let go (touches cancelled, keys and buttons up) and nothing new.
    void withholdFrame();

    struct State;

private:
    Engine& engine_;
    std::unique_ptr<State> state_;
};

// Adds the Input system to the engine once (game controllers opened unless headless); returns it.
Input& installInput(Engine& engine);

}  // namespace platform
