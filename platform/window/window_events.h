// What one SDL event asks of the window and the engine, kept apart from the window so the
// mapping (close, background, fullscreen keys, resize) is checked without a display.
// Includes SDL: only platform/window code and its tests include this header.
#pragma once
#include <optional>

#include <SDL.h>

namespace platform {

struct WindowEventEffects {
    bool quit = false;                 // the window was closed or the app told to quit
    std::optional<bool> background;    // true: went to the background (or minimised); false: came back
    bool toggleFullscreen = false;     // F11 or Alt+Enter, not key repeats
    bool resized = false;              // the drawable size may have changed
};

WindowEventEffects windowEventEffects(const SDL_Event& e);

}  // namespace platform
