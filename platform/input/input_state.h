// Private to platform/input: the state behind Input, shared by its event, frame and script files.
#pragma once
#include <SDL2/SDL.h>

#include <array>
#include <bitset>
#include <vector>

#include "platform/input/input.h"

namespace platform {

// Held, went-down and went-up flags of a set of N switches (keys, buttons).
template <std::size_t N>
struct Edges {
    std::bitset<N> held, down, up;
    void press(std::size_t i) {
        if (!held[i]) down[i] = true;
        held[i] = true;
    }
    void release(std::size_t i) {
        if (held[i]) up[i] = true;
        held[i] = false;
    }
    void releaseAll() {
        for (std::size_t i = 0; i < N; ++i) release(i);
    }
    void newFrame() {
        down.reset();
        up.reset();
    }
};

struct Gamepad {
    int instanceId = -1;
    SDL_GameController* controller = nullptr;  // null for scripted pads
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes{};
    Edges<static_cast<std::size_t>(GamepadButton::Count)> buttons;
};

struct PendingPhase {
    std::int64_t fingerId;
    TouchPhase phase;
};

struct Input::State {
    std::vector<SDL_Event> queue;
    int width = 1280, height = 720;
    float pixelsPerPoint = 1;

    std::vector<Touch> touches;
    std::vector<PendingPhase> pending;  // ends of touches that also began this frame

    Edges<static_cast<std::size_t>(Key::Count)> keys;
    Edges<3> mouse;
    Vec2 mousePosition, mouseDelta, wheel;
    bool cursorLocked = false;

    std::vector<AxisBinding> axes;
    std::vector<float> axisKeyValue;  // the smoothed key part of each axis
    std::vector<ButtonBinding> buttons;
    Edges<64> buttonEdges;            // one slot per button binding

    std::vector<Gamepad> pads;
    bool controllerSubsystem = false;
    ControlScheme scheme = ControlScheme::Mouse;

    void apply(const SDL_Event& e);
    void focusLost();
    Gamepad& pad(int instanceId);
    Touch* touch(std::int64_t fingerId);
    void ageTouches();
    void updateAxes(float dt);
    void updateButtons();
    float stickValue(const AxisBinding& a) const;
};

}  // namespace platform
