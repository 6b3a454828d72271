// The survival maps against the range: one whole headless frame of each hunt scene (every
// component, the physics world, the UI), and the CPU side of its drawing — gathering and
// ordering the frame's draws from the firing position's view. Any map should cost about what
// the range does; a map that costs several times more has too much scenery.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "game/component_table.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "platform/systems/systems.h"

namespace {

constexpr const char* kScenes[] = {"range", "game_survival", "SM2", "SM3"};

// A hunt scene as the game runs it headless, with a preference store of its own.
class HuntScene {
public:
    explicit HuntScene(const char* scene) {
        platform::EngineOptions o;
        o.echoLog = false;
        o.seed = 5;
        o.device = platform::DeviceInfo{"0123456789", "English"};
        engine = std::make_unique<platform::Engine>(o);
        registerComponents(engine->registry());
        platform::SystemChoice systems;  // the game's own order, without the parts a hunt's frame never reaches
        systems.gui = systems.ads = systems.bridge = systems.net = false;
        (void)platform::installSystems(*engine, std::move(systems));
        dir = std::filesystem::temp_directory_path() / ("scopehunt-maps-bench-" + std::to_string(engine->serial()));
        auto store = platform::PreferenceStore::open(dir);
        if (store) engine->setPrefs(std::move(*store));
        ok = store && engine->loadSceneNow(scene).ok();
        if (ok) engine->runFrames(2);
    }
    ~HuntScene() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    std::unique_ptr<platform::Engine> engine;
    std::filesystem::path dir;
    bool ok = false;
};

void BM_HuntSceneFrame(benchmark::State& state) {
    const char* scene = kScenes[state.range(0)];
    state.SetLabel(scene);
    HuntScene hunt(scene);
    if (!hunt.ok) {
        state.SkipWithError("the scene could not be opened");
        return;
    }
    for (auto _ : state) hunt.engine->runFrame(hunt.engine->headlessFrameTime());
    state.counters["components"] = static_cast<double>(hunt.engine->world().componentCount());
}
BENCHMARK(BM_HuntSceneFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_HuntSceneDraws(benchmark::State& state) {
    const char* scene = kScenes[state.range(0)];
    state.SetLabel(scene);
    HuntScene hunt(scene);
    if (!hunt.ok) {
        state.SkipWithError("the scene could not be opened");
        return;
    }
    platform::Renderer& renderer = *hunt.engine->findSystem<platform::Renderer>();
    for (auto _ : state) {
        const platform::FrameData& frame = renderer.buildFrame();
        benchmark::DoNotOptimize(frame.passes.data());
    }
    state.counters["items"] = static_cast<double>(renderer.frame().items.size());
}
BENCHMARK(BM_HuntSceneDraws)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
