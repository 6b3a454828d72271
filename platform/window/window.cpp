/*
 * Opens an SDL window with its OpenGL context, turns SDL events into engine actions and runs the
 * frame loop. The order matters: open makes the context current, useGpu builds the GL backend on
 * it, and runWindowed needs both the window and the renderer already in the engine. During the
 * loop, beginFrame drains SDL's queue into handle, which passes each event to the listeners and
 * then applies what windowEventEffects reads from it. Size changes go through syncScreen, so the
 * renderer and Input get the same pixel size.
 */
#include "platform/window/window.h"

#include <SDL.h>

#include <cmath>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/input/input.h"
#include "platform/render/gl_backend.h"
#include "platform/render/renderer.h"
#include "platform/window/window_events.h"

namespace platform {

// Both handles stay null until open has created them, which lets the destructor clean up after an
// open that failed halfway.
struct Window::Impl {
    explicit Impl(Engine& e) : engine(e) {}
    Engine& engine;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    WindowOptions options;
    std::vector<std::pair<int, EventListener>> listeners;
    int nextListener = 1;
    // The state last reported to the engine, compared in handle so that a repeated event is not
    // reported again.
    bool background = false;
};

namespace {

std::string sdlError(const std::string& what) { return "window: " + what + ": " + SDL_GetError(); }

// A scope reticle, so the game needs no icon file.
void setIcon(SDL_Window* window) {
    constexpr int kSize = 32;
    std::vector<std::uint32_t> pixels(kSize * kSize);
    // Copying bytes keeps red first in memory on any byte order, which is the layout
    // SDL_PIXELFORMAT_RGBA32 means.
    auto rgba = [](std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        std::uint8_t bytes[4] = {r, g, b, a};
        std::uint32_t v;
        std::memcpy(&v, bytes, 4);
        return v;
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The centre lies between pixels 15 and 16, so both have an offset of 0.5 and the
            // cross is two pixels wide. At row 16, x = 2 gives d of about 13.5 and falls in the
            // ring, while x = 0 gives about 15.51 and stays transparent.
            float dx = x - 15.5f, dy = y - 15.5f, d = std::sqrt(dx * dx + dy * dy);
            bool ring = d > 12.5f && d < 15.5f, cross = (std::abs(dx) < 1 || std::abs(dy) < 1) && d < 12.5f;
            pixels[y * kSize + x] = ring ? rgba(30, 30, 30, 255)
                                  : cross ? rgba(200, 30, 30, 255)
                                  : d <= 12.5f ? rgba(140, 190, 120, 255) : rgba(0, 0, 0, 0);
        }
    // The surface borrows the vector's memory instead of copying it, so pixels must outlive it.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// SDL reads these attributes when it creates the window and context, so this has to run before
// SDL_CreateWindow. It asks for ES 3.0 or core 3.3.
void requestContext(bool gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The context goes before the window it was made for. Quitting the video subsystem balances the
// one successful start in open, since no Window exists if that start failed.
Window::~Window() {
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Result<std::unique_ptr<Window>> Window::open(Engine& engine, const WindowOptions& options) {
    // Each device reaches the game once, as itself: a finger is not also a mouse, nor the mouse a
    // finger, or every tap on a button would click it twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(sdlError("cannot start SDL video"));
    auto impl = std::make_unique<Impl>(engine);
    impl->options = options;
    std::unique_ptr<Window> w(new Window(std::move(impl)));  // closes what was opened on any failure below
    requestContext(options.gles);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
    if (!w->impl_->window) return fail(sdlError("cannot create the window"));
    w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
    if (!w->impl_->context) return fail(sdlError(options.gles ? "cannot create an OpenGL ES 3.0 context" : "cannot create an OpenGL 3.3 core context"));
    SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
    // The swap interval applies to the current context, hence after SDL_GL_MakeCurrent. A refusal
    // is only logged, and only when vsync was asked for, because runWindowed paces frames by
    // itself.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
        engine.log().write("window: no vsync on this display (" + std::string(SDL_GetError()) + ")");
    setIcon(w->impl_->window);
    return w;
}

void Window::beginFrame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(&e);
}

// Works from the event alone and changes nothing, leaving handle to act. An unset background means
// the event says nothing about it, which differs from false, a return to the foreground.
WindowEventEffects windowEventEffects(const SDL_Event& e) {
    WindowEventEffects out;
    switch (e.type) {
    case SDL_QUIT: out.quit = true; break;
    case SDL_APP_WILLENTERBACKGROUND: out.background = true; break;
    case SDL_APP_DIDENTERFOREGROUND: out.background = false; break;
    case SDL_KEYDOWN:
        // Key repeats are ignored, or holding the key would keep flipping the mode.
        out.toggleFullscreen = !e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                                 (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)));
        break;
    case SDL_WINDOWEVENT:
        out.quit = e.window.event == SDL_WINDOWEVENT_CLOSE;
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) out.background = true;
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) out.background = false;
        out.resized = e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
        break;
    default: break;
    }
    return out;
}

void Window::handle(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    // Listeners see every event first, before a quit, background change or resize takes effect.
    for (auto& [id, listener] : impl_->listeners) listener(&e);
    WindowEventEffects effects = windowEventEffects(e);
    if (effects.quit) impl_->engine.requestQuit();
    if (effects.background && *effects.background != impl_->background) {
        impl_->background = *effects.background;  // minimise then background tells the game once
        impl_->engine.notifyBackground(impl_->background);
    }
    if (effects.toggleFullscreen) setFullscreen(!fullscreen());
    if (effects.resized) syncScreen();
}

void Window::swap() { SDL_GL_SwapWindow(impl_->window); }

// Ids count up from 1 and are not reused, so removing an old id cannot drop a newer listener.
int Window::addEventListener(EventListener listener) {
    impl_->listeners.emplace_back(impl_->nextListener, std::move(listener));
    return impl_->nextListener++;
}

void Window::removeEventListener(int id) {
    std::erase_if(impl_->listeners, [id](const auto& entry) { return entry.first == id; });
}

// Syncs at once instead of waiting for the size event, reading back whatever size the window
// really has.
void Window::setFullscreen(bool on) {
    SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    syncScreen();
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::drawableSize(int& width, int& height, float& dpiScale) const {
    int points = 1, unused = 1;
    SDL_GL_GetDrawableSize(impl_->window, &width, &height);
    SDL_GetWindowSize(impl_->window, &points, &unused);
    // Pixels per window unit: a drawable 2560 wide in a window 1280 wide gives 2.0. A zero width
    // falls back to 1.0 to avoid dividing by it.
    dpiScale = points > 0 ? static_cast<float>(width) / static_cast<float>(points) : 1.0f;
}

// Either system may be absent and is then skipped.
void Window::syncScreen() {
    Screen s;
    drawableSize(s.width, s.height, s.dpiScale);
    if (Renderer* r = impl_->engine.findSystem<Renderer>()) r->setScreen(s);
    if (Input* input = impl_->engine.findSystem<Input>()) input->setScreenSize(s.width, s.height, s.dpiScale);
}

namespace {

Status writeScreenshot(Renderer& renderer, const std::filesystem::path& file) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels = renderer.readPixels(w, h);
    auto png = encodePng(w, h, pixels);
    if (!png) return fail("screenshot " + file.string() + ": " + png.error());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    // A file that did not open also fails the write, so one check covers both.
    if (!out) return fail("screenshot " + file.string() + ": cannot write the file");
    return {};
}

}  // namespace

// On failure the renderer stays installed, but its backend is left as it was.
Status useGpu(Engine& engine, Window& window) {
    (void)window;  // its GL context is the current one
    Renderer& renderer = installRenderer(engine);
    auto gpu = makeGlBackend();
    if (!gpu) return Error{gpu.error()};
    renderer.setBackend(std::move(*gpu));
    engine.log().write(std::string("renderer: ") + renderer.backend().name());
    return {};
}

double Window::minimumFrameSeconds() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(impl_->window);
    // SDL gives a refresh rate of 0 when it is unknown; that or a failed query counts as 60 Hz,
    // about 16.7 ms.
    bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
    return 1.0 / (known ? mode.refresh_rate : 60);
}

const WindowOptions& Window::options() const { return impl_->options; }

Status runWindowed(Engine& engine) {
    Window* found = engine.findSystem<Window>();
    Renderer* renderer = engine.findSystem<Renderer>();
    if (!found || !renderer) return fail("window: no window is installed (platform/systems opens it)");
    Window& window = *found;
    const WindowOptions& options = window.options();
    using Clock = std::chrono::steady_clock;
    const auto minimumFrame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(window.minimumFrameSeconds()));
    Status result;
    Uint64 last = SDL_GetPerformanceCounter();
    float delta = static_cast<float>(window.minimumFrameSeconds());  // the first frame has no measured one
    auto frameStart = Clock::now();
    for (long long frame = 0; !engine.quitRequested() && (!options.frames || frame < *options.frames); ++frame) {
        engine.runFrame(delta);
        // Worked out after runFrame so that a quit requested during the frame counts. With frames
        // set to 1, frame 0 is already the last.
        bool lastFrame = engine.quitRequested() || (options.frames && frame + 1 == *options.frames);
        // Taken before the swap, after which the back buffer's contents are undefined. A failure
        // is kept in result so the cleanup below still runs.
        if (lastFrame && options.screenshot) result = writeScreenshot(*renderer, *options.screenshot);
        window.swap();
        // Without vsync the swap returns at once: wait out the rest of one refresh.
        std::this_thread::sleep_until(frameStart + minimumFrame);
        // Restarts from now, so a slow frame is not made up by shorter ones. At 60 Hz a 5 ms frame
        // waits about 11.7 ms more, and a 20 ms frame does not wait.
        frameStart = Clock::now();
        Uint64 now = SDL_GetPerformanceCounter();
        // Spans the whole previous pass, including swap and sleep, in seconds.
        delta = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency()));
        last = now;
    }
    renderer->setBackend(nullptr);  // GPU objects go while their context still exists
    return result;
}

}  // namespace platform
