// platform/window — the game's window: SDL2 video, the OpenGL 3.3 core context, the event
// pump (every SDL event is passed on to listeners such as input; a finger is never also
// reported as the mouse, nor the mouse as a finger), fullscreen (F11 or
// Alt+Enter), vsync, high-DPI sizing, the title and an icon drawn in code, quitting on close
// and background/foreground notices; and runWindowed, the real-time frame loop of the window
// build with its --frames and --screenshot handling, never faster than the display refreshes
// (60 Hz when it does not say), so it does not spin where vsync is off or missing. The window
// is opened by platform/systems, first of the systems, so its events reach input in the frame.
// Uses: SDL2 (inside window.cpp only), platform/core, platform/render (hands the renderer
// its GPU backend and the drawable size), platform/input (hands it every event and the size).
// Never touches: what is drawn (platform/render), input meaning (platform/input), audio.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace platform {

struct WindowOptions {
    std::string title = "Scopehunt";
    int width = 1280;   // window points; the drawable may be larger on high-DPI screens
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;  // without it (or where the display has none) frames are capped at its rate, else 60
    bool gles = false;  // an OpenGL ES 3.0 context (phones) instead of 3.3 core
    std::optional<long long> frames;                 // stop after this many frames
    std::optional<std::filesystem::path> screenshot; // PNG of the last frame drawn
};

class Window : public EngineSystem {
public:
    // Receives each SDL event as `const SDL_Event*` (SDL stays out of this header).
    using EventListener = std::function<void(const void* sdlEvent)>;

    // Opens SDL video, the window and its GL context (current on return).
    static Result<std::unique_ptr<Window>> open(Engine& engine, const WindowOptions& options);
    ~Window() override;

    // Pumps every pending event: listeners first, then close, resize, fullscreen keys, background.
    void beginFrame() override;
    // Shows the frame drawn since the last swap.
    void swap();

    // Returns an id for removeEventListener.
    int addEventListener(EventListener listener);
    void removeEventListener(int id);
    void setFullscreen(bool on);
    bool fullscreen() const;
    // Drawable size in pixels, and pixels per window point.
    void drawableSize(int& width, int& height, float& dpiScale) const;
    // Tells the renderer and input the drawable size (done on every resize and fullscreen change).
    void syncScreen();
    // Shortest real time between two frames: one refresh of the display (60 Hz when it does not
    // say), so a frame loop never spins however fast the swap returns.
    double minimumFrameSeconds() const;
    const WindowOptions& options() const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    void handle(const void* sdlEvent);
    std::unique_ptr<Impl> impl_;
};

// Gives the renderer (installed) the window's GPU backend; platform/systems calls it.
Status useGpu(Engine& engine, Window& window);

// The window build's run, on the window platform/systems installed: frames at real time, no
// faster than the display refreshes, until quit or the window options' `frames`; writes their
// `screenshot` from the last one, and hands the renderer back its null backend. The engine's
// quit() is left to the caller.
Status runWindowed(Engine& engine);

}  // namespace platform
