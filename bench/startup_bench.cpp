// From start to the first frame of the main menu: the start scene, the promotion screen, the
// logo and the menu as a player meets them offline (a benchmark never leaves this machine, so
// the promotion's sheet fails at once and the screen waits out its 7 s and 1). In process (store, engine, systems and scenes as the program makes them,
// headless and windowed) and, headless, as a whole process run of the built program.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "game/component_table.h"
#include "platform/core/core.h"
#include "platform/prefs/prefs.h"
#include "platform/systems/systems.h"
#include "platform/window/window.h"
#include "tests/platform/temp_dir.h"

namespace {

// Ends the run at the start of the main menu's first frame.
class StopAtMainMenu : public platform::EngineSystem {
public:
    explicit StopAtMainMenu(platform::Engine& e) : engine_(e) {}
    void beginFrame() override {
        if (engine_.activeSceneName() == "main") engine_.requestQuit();
    }

private:
    platform::Engine& engine_;
};

// The program's engine (as app/run.cpp builds it) on a fresh store; false when the store fails.
std::unique_ptr<platform::Engine> gameEngine(const std::filesystem::path& dataDir, bool headless) {
    platform::EngineOptions o;
    o.headless = headless;
    o.echoLog = false;
    auto store = platform::PreferenceStore::open(dataDir);
    if (!store) return nullptr;
    auto engine = std::make_unique<platform::Engine>(o);
    engine->setPrefs(std::move(*store));
    registerComponents(engine->registry());
    platform::SystemChoice choice;
    choice.headless = headless;
    if (!headless) choice.window = platform::WindowOptions{};
    choice.http.onlyLoopback = true;
    if (!platform::installSystems(*engine, std::move(choice))) return nullptr;
    engine->addSystem(std::make_unique<StopAtMainMenu>(*engine));
    return engine;
}

// Headless frames from the first scene until the main menu's first frame has run.
long long headlessFramesToMainMenu(platform::Engine& engine) {
    long long frames = 0;
    while (!engine.quitRequested() && frames < 100000) {
        engine.runFrame(engine.headlessFrameTime());
        ++frames;
    }
    return frames;
}

void BM_StartToMainMenuHeadless(benchmark::State& state) {
    long long frames = 0;
    for (auto _ : state) {
        TempDir dir;
        auto engine = gameEngine(dir.path(), true);
        if (!engine || !engine->loadSceneNow(engine->buildOrder().front()).ok()) {
            state.SkipWithError("the game could not start");
            return;
        }
        frames = headlessFramesToMainMenu(*engine);
        benchmark::DoNotOptimize(frames);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_StartToMainMenuHeadless)->Unit(benchmark::kMillisecond);

// Real time: the start scene's, the promotion screen's and the logo's waits are part of it, as on
// a player's screen.
void BM_StartToMainMenuWindowed(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run for the windowed figure)");
        return;
    }
    for (auto _ : state) {
        TempDir dir;
        auto engine = gameEngine(dir.path(), false);
        if (!engine || !engine->loadSceneNow(engine->buildOrder().front()).ok()) {
            state.SkipWithError("the game could not start");
            return;
        }
        platform::Status ran = platform::runWindowed(*engine);
        if (!ran) {
            state.SkipWithError(ran.error().c_str());
            return;
        }
        state.PauseTiming();
        engine->quit();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToMainMenuWindowed)->Unit(benchmark::kMillisecond)->Iterations(3);

// The built program, headless, stopped at the main menu's first frame: exec, dynamic loading,
// store, engine and scenes, and its exit.
void BM_ProcessStartToMainMenuHeadless(benchmark::State& state) {
    auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "scopehunt";
    if (!std::filesystem::exists(program)) {
        state.SkipWithError("the scopehunt program is not built next to the benchmarks");
        return;
    }
    TempDir probeDir;
    auto probe = gameEngine(probeDir.path(), true);
    if (!probe || !probe->loadSceneNow(probe->buildOrder().front()).ok()) {
        state.SkipWithError("the game could not start");
        return;
    }
    std::string frames = std::to_string(headlessFramesToMainMenu(*probe));
    probe.reset();
    for (auto _ : state) {
        state.PauseTiming();
        TempDir dir;
        std::string data = dir.path().string();
        state.ResumeTiming();
        pid_t pid = fork();
        if (pid == 0) {
            freopen("/dev/null", "w", stderr);  // the run's log is not the benchmark's output
            execl(program.c_str(), program.c_str(), "--headless", "--frames", frames.c_str(), "--data-dir", data.c_str(),
                  "--log", "/dev/null", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            return;
        }
    }
    state.SetLabel(frames + " frames");
}
BENCHMARK(BM_ProcessStartToMainMenuHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
