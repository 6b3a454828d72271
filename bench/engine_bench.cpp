// Engine figures: per-frame dispatch over many components, and loading a large scene.
#include <benchmark/benchmark.h>

#include <fstream>

#include "game/component_table.h"
#include "platform/core/core.h"
#include "tests/platform/temp_dir.h"

namespace {

class Ticker : public platform::Component {
public:
    int ticks = 0;
    static void describe(platform::TypeBuilder<Ticker>& t) { t.field("ticks", &Ticker::ticks); }
    void onFrame() override { ++ticks; }
};

platform::EngineOptions quiet(const std::filesystem::path& assets = SCOPEHUNT_ASSET_DIR) {
    platform::EngineOptions o;
    o.assetDir = assets;
    o.echoLog = false;
    o.device = platform::DeviceInfo{"0123456789", "English"};
    return o;
}

// One onFrame call on each of 1,000 components, as the frame loop makes them.
void BM_DispatchOneThousandComponents(benchmark::State& state) {
    platform::Engine engine(quiet());
    for (int i = 0; i < 1000; ++i) engine.createObject("t")->addComponent<Ticker>();
    engine.runFrames(1);
    for (auto _ : state) engine.world().dispatch(platform::Hook::Frame);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DispatchOneThousandComponents);

// Loading a scene file of 1,000 objects, each with a component and a field.
void BM_LoadSceneOfOneThousandObjects(benchmark::State& state) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    {
        std::ofstream out(dir.path() / "scenes" / "big.json");
        out << "{\"objects\":[";
        for (int i = 0; i < 1000; ++i)
            out << (i ? "," : "") << "{\"name\":\"o" << i << "\",\"position\":[" << i << ",0,0],"
                << "\"components\":[{\"type\":\"Ticker\",\"ticks\":" << i << "}]}";
        out << "]}";
    }
    platform::Engine engine(quiet(dir.path()));
    engine.registry().add<Ticker>("Ticker");
    for (auto _ : state) {
        if (!engine.loadSceneNow("big")) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadSceneOfOneThousandObjects)->Unit(benchmark::kMillisecond);

}  // namespace
