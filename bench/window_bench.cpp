// Windowed frames as a player's machine draws them: the program's engine and systems with a real
// window and GL context, a scene loaded as --scene loads it, frames of 1/60 s driven one by one.
// Meant for Mesa's software rasteriser under a virtual X server, which costs what a weak phone
// GPU's fill rate does: scripts/bench-window runs them (one rasteriser thread for the per-frame
// figures, the default threads for the cores busy at the display's rate). Without a display
// they skip.
//
// - BM_WindowedFrame/<scene>: CPU time of the whole process (every driver thread too) per frame,
//   after a warm-up in which the hunt's quarry comes out and the scope eases in.
// - BM_WindowedCoresAt60Hz: cores kept busy on the range when frames wait for the display's
//   refresh as the game's own loop does.
// - BM_WindowedBackendStart: making the GPU backend, every shader variant compiled.
// - BM_WindowedSurvivalMemory: five minutes of a survival hunt played by the autoplay bot; the
//   peak of our own share of memory: our heap (what is in use less what the driver took: in its
//   calls, its window and context, its programs) plus the GPU copies of our textures and
//   buffers as the backend counts them, and the whole process's peak.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/autoplay.h"
#include "bench/bench_support.h"
#include "game/component_table.h"
#include "game/weapon/gun.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/gl_backend.h"
#include "platform/render/render.h"
#include "platform/systems/systems.h"
#include "platform/window/window.h"
#include "tests/platform/temp_dir.h"

namespace {

using platform::Engine;

std::int64_t heapInUse() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<std::int64_t>(m.uordblks + m.hblkhd);
}

// The GPU backend with the heap the driver takes inside its calls counted apart, so what is
// left of the heap is ours.
class MeteredBackend : public platform::RenderBackend {
public:
    explicit MeteredBackend(std::unique_ptr<platform::RenderBackend> inner) : inner_(std::move(inner)) {}
    void draw(const platform::FrameData& frame) override { metered([&] { inner_->draw(frame); }); }
    void drawScreen(const platform::ScreenFrame& screen) override { metered([&] { inner_->drawScreen(screen); }); }
    const char* name() const override { return inner_->name(); }
    std::uint32_t drawCalls() const override { return inner_->drawCalls(); }
    std::span<const platform::TextureUpload> uploads() const override { return inner_->uploads(); }
    std::size_t gpuBytes() const override { return inner_->gpuBytes(); }
    template <class F>
    void metered(F&& f) {
        std::int64_t before = heapInUse();
        f();
        driverHeap += heapInUse() - before;
    }
    std::int64_t driverHeap = 0;

private:
    std::unique_ptr<platform::RenderBackend> inner_;
};

struct WindowedGame {
    TempDir dir;
    std::unique_ptr<Engine> engine;
    platform::Window* window = nullptr;
    MeteredBackend* backend = nullptr;

    void frame() {
        engine->runFrame(engine->headlessFrameTime());
        backend->metered([&] { window->swap(); });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    ~WindowedGame() {
        if (!engine) return;
        if (auto* r = engine->findSystem<platform::Renderer>()) r->setBackend(nullptr);  // while the context lives
        engine->quit();
    }
};

bool hasDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
    state.SkipWithError("no display (scripts/bench-window runs these under a virtual X server)");
    return false;
}

// The program's engine with its systems, windowed or headless, seeded; null when it cannot be had.
std::unique_ptr<Engine> gameEngine(const std::filesystem::path& dir, bool headless) { return programEngine(dir, headless, 5); }

// The heap our own systems take when installed: measured headless, where no driver is loaded,
// and after a first install has made what a process makes once.
std::int64_t ownInstallHeap() {
    TempDir dir;
    (void)gameEngine(dir.path(), true);
    std::int64_t before = heapInUse();
    auto engine = gameEngine(dir.path(), true);
    std::int64_t taken = heapInUse() - before;
    if (engine) engine->quit();
    return taken;
}

// The program's engine and systems with a window, the first scene's frame, then `scene`. The
// heap the window, its GL context and the first backend's programs take (what the windowed
// install takes beyond the headless one) is counted as the driver's.
std::unique_ptr<WindowedGame> openGame(benchmark::State& state, const std::string& scene, bool autoplay = false) {
    auto game = std::make_unique<WindowedGame>();
    std::int64_t ownInstall = ownInstallHeap();
    std::int64_t before = heapInUse();
    game->engine = gameEngine(game->dir.path(), false);
    std::int64_t driverInstall = heapInUse() - before - ownInstall;
    if (!game->engine) {
        state.SkipWithError("the systems could not be installed (no store, or no GL 3.3 context?)");
        return nullptr;
    }
    Engine& e = *game->engine;
    if (autoplay) installAutoplay(e);
    game->window = e.findSystem<platform::Window>();
    std::int64_t beforeGl = heapInUse();
    auto gl = platform::makeGlBackend();
    if (!gl || !game->window) {
        state.SkipWithError("no GPU backend");
        return nullptr;
    }
    auto metered = std::make_unique<MeteredBackend>(std::move(*gl));
    game->backend = metered.get();
    e.findSystem<platform::Renderer>()->setBackend(std::move(metered));  // the first backend goes
    game->backend->driverHeap = driverInstall + (heapInUse() - beforeGl);
    if (!e.loadSceneNow(e.buildOrder().front()).ok()) {
        state.SkipWithError("the first scene could not be loaded");
        return nullptr;
    }
    game->frame();
    if (scene != e.buildOrder().front()) e.loadScene(scene);
    game->frame();
    if (e.activeSceneName() != scene) {
        state.SkipWithError(("scene " + scene + " did not load").c_str());
        return nullptr;
    }
    return game;
}

constexpr int kWarmUpFrames = 240;  // the quarry walks out, the scope eases in, every texture is sent

void BM_WindowedFrame(benchmark::State& state, const std::string& scene, bool scoped) {
    if (!hasDisplay(state)) return;
    auto game = openGame(state, scene);
    if (!game) return;
    game->frames(2);  // the rifle starts (its start lowers the scope)
    if (scoped) {
        Gun* gun = game->engine->world().findComponent<Gun>();
        if (!gun) {
            state.SkipWithError("no rifle in the scene");
            return;
        }
        gun->Zoom();
    }
    game->frames(kWarmUpFrames);
    std::uint32_t calls = 0;
    for (auto _ : state) {
        game->frame();
        calls = game->engine->findSystem<platform::Renderer>()->drawCalls();
    }
    state.counters["draw_calls"] = calls;
}

}  // namespace

// Per-frame CPU of the process: run with LP_NUM_THREADS=1 (scripts/bench-window does).
#define WINDOWED_FRAME(label, scene, scoped) \
    BENCHMARK_CAPTURE(BM_WindowedFrame, label, std::string(scene), scoped) \
        ->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(300)
WINDOWED_FRAME(range, "range", false);
WINDOWED_FRAME(scoped_range, "range", true);
WINDOWED_FRAME(game_survival, "game_survival", false);
WINDOWED_FRAME(SM2, "SM2", false);
WINDOWED_FRAME(SM3, "SM3", false);
WINDOWED_FRAME(main, "main", false);
WINDOWED_FRAME(weapon, "weapon", false);

namespace {

// Making the GPU backend: every variant of the mesh program compiled and linked, as the window
// build does once at start.
void BM_WindowedBackendStart(benchmark::State& state) {
    if (!hasDisplay(state)) return;
    TempDir dir;
    auto engine = gameEngine(dir.path(), false);
    if (!engine) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) {
        auto gl = platform::makeGlBackend();
        if (!gl) {
            state.SkipWithError(gl.error().c_str());
            return;
        }
    }
    engine->findSystem<platform::Renderer>()->setBackend(nullptr);
    engine->quit();
}
BENCHMARK(BM_WindowedBackendStart)->Unit(benchmark::kMillisecond)->Iterations(5);

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Frames on the range no faster than the display refreshes, as the game's own loop waits.
void BM_WindowedCoresAt60Hz(benchmark::State& state) {
    if (!hasDisplay(state)) return;
    auto game = openGame(state, "range");
    if (!game) return;
    game->frames(kWarmUpFrames);
    using Clock = std::chrono::steady_clock;
    const auto refresh = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(game->window->minimumFrameSeconds()));
    double cpu = 0, wall = 0, frames = 0;
    for (auto _ : state) {
        double cpu0 = processCpuSeconds();
        auto start = Clock::now();
        for (int i = 0; i < 300; ++i) {
            auto frameStart = Clock::now();
            game->frame();
            std::this_thread::sleep_until(frameStart + refresh);
        }
        cpu += processCpuSeconds() - cpu0;
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        frames += 300;
    }
    state.counters["cores"] = wall > 0 ? cpu / wall : 0;
    state.counters["fps"] = wall > 0 ? frames / wall : 0;  // the display's rate, unless a frame takes longer
}
BENCHMARK(BM_WindowedCoresAt60Hz)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The process's peak resident set (VmHWM), in bytes.
std::int64_t peakResident() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        std::int64_t kb = 0;
        if (key == "VmHWM:" && status >> kb) return kb * 1024;
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Five minutes of game time in survival, the bot playing; our share sampled every frame.
void BM_WindowedSurvivalMemory(benchmark::State& state) {
    if (!hasDisplay(state)) return;
    auto game = openGame(state, "game_survival", true);
    if (!game) return;
    std::int64_t peakOwn = 0, peakHeap = 0, peakGpu = 0;
    for (auto _ : state) {
        for (int i = 0; i < 5 * 60 * 60; ++i) {
            game->frame();
            std::int64_t heap = heapInUse() - game->backend->driverHeap;
            auto gpu = static_cast<std::int64_t>(game->backend->gpuBytes());
            peakHeap = std::max(peakHeap, heap), peakGpu = std::max(peakGpu, gpu);
            peakOwn = std::max(peakOwn, heap + gpu);
        }
    }
    constexpr double kMb = 1024.0 * 1024.0;
    state.counters["own_peak_MB"] = static_cast<double>(peakOwn) / kMb;
    state.counters["own_heap_peak_MB"] = static_cast<double>(peakHeap) / kMb;
    state.counters["gpu_copies_peak_MB"] = static_cast<double>(peakGpu) / kMb;
    state.counters["process_peak_rss_MB"] = static_cast<double>(peakResident()) / kMb;
}
BENCHMARK(BM_WindowedSurvivalMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same hunt headless, where no driver is loaded: the heap our engine takes at its peak
// beyond what the process held before it, to set beside the windowed figure.
void BM_HeadlessSurvivalMemory(benchmark::State& state) {
    TempDir dir;
    std::int64_t before = heapInUse(), peak = 0;
    auto engine = gameEngine(dir.path(), true);
    if (!engine) {
        state.SkipWithError("the store could not be opened");
        return;
    }
    installAutoplay(*engine);
    if (!engine->loadSceneNow(engine->buildOrder().front()).ok()) {
        state.SkipWithError("the first scene could not be loaded");
        return;
    }
    engine->runFrames(1);
    engine->loadScene("game_survival");
    for (auto _ : state)
        for (int i = 0; i < 5 * 60 * 60; ++i) {
            engine->runFrame(engine->headlessFrameTime());
            peak = std::max(peak, heapInUse() - before);
        }
    state.counters["heap_peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    engine->quit();
}
BENCHMARK(BM_HeadlessSurvivalMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
