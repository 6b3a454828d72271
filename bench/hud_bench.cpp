// Hunt figures: one headless frame of the range — the controller's HUD counters and forms,
// the UI layout and every component of the scene — with the counters changing every frame.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <filesystem>

#include "game/component_table.h"
#include "game/hunt/hunt.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"

namespace {

void BM_RangeFrameHeadless(benchmark::State& state) {
    platform::EngineOptions o;
    o.echoLog = false;
    o.device = platform::DeviceInfo{"0123456789", "English"};
    platform::Engine engine(o);
    registerComponents(engine.registry());
    installBenchSystems(engine, {.input = true, .audio = true, .ui = true});
    auto dir = std::filesystem::temp_directory_path() / ("scopehunt-bench-" + std::to_string(engine.serial()));
    auto store = platform::PreferenceStore::open(dir);
    if (store) engine.setPrefs(std::move(*store));
    if (!store || !engine.loadSceneNow("range").ok()) {
        state.SkipWithError("the range could not be opened");
        return;
    }
    engine.runFrames(2);
    for (auto _ : state) {
        Game::counters(engine).ammo = (Game::counters(engine).ammo + 1) % 100;
        Game::counters(engine).gold += 10;
        engine.runFrame(engine.headlessFrameTime());
    }
    state.counters["components"] = static_cast<double>(engine.world().componentCount());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RangeFrameHeadless);

}  // namespace
