/*
 * Times the renderer's CPU work in two scenes: a synthetic one, where the timed loop calls just
 * buildFrame(), and the "range" scene crowded with 300 animals and ogres, where it calls the whole
 * render(). Each benchmark builds its engine before the loop, so loading and setup stay out of the
 * figures, and no engine frame runs inside the loop, so each iteration draws the same world. The
 * counters are read after the loop from the frame the last iteration left, so they describe one
 * frame, not a total.
 */
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "game/component_table.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"

#include <filesystem>

using namespace platform;

namespace {

// A scene the size of a busy hunt: 1,000 meshes (some transparent, some under parents),
// 200 live particles in four effects, 50 sprites, a sun, two point lights and one camera.
std::unique_ptr<Engine> busyScene() {
    EngineOptions o;
    o.echoLog = false;
    o.seed = 99;
    auto engine = std::make_unique<Engine>(o);
    registerComponents(engine->registry());
    installBenchSystems(*engine, {.renderer = true});
    GameObject* cam = engine->createObject("Maincam");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 5, -20};
    cam->addComponent<Camera>();
    engine->createObject("Sun")->addComponent<Light>();
    for (int i = 0; i < 2; ++i) engine->createObject("Lamp")->addComponent<Light>()->kind = "point";
    static const char* kMeshes[] = {"box", "sphere", "capsule", "cylinder", "cone"};
    GameObject* group = nullptr;
    for (int i = 0; i < 1000; ++i) {
        // Starts a new parent at every tenth mesh; since i = 0 does so too, group is set before
        // its first use.
        if (i % 10 == 0) group = engine->createObject("Group");
        GameObject* o = engine->createObject("Mesh", group);
        o->transform().localPosition = {static_cast<float>(i % 40) * 2, 0, static_cast<float>(i / 40) * 2};
        auto* m = o->addComponent<MeshRenderer>();
        m->setMesh(kMeshes[i % 5]);
        // One mesh in ten is transparent, 100 in all, and as 10 is a multiple of 5 they are all
        // boxes.
        m->editMaterial().transparent = i % 10 == 0;
    }
    for (int i = 0; i < 50; ++i) {
        GameObject* o = engine->createObject("Sprite");
        o->transform().localPosition = {static_cast<float>(i), 2, 5};
        o->addComponent<SpriteRenderer>()->sortingOrder = i % 3;
    }
    for (int i = 0; i < 4; ++i) {
        auto* p = engine->createObject("Effect")->addComponent<ParticleSystem>();
        // With no steady rate and a lifetime far beyond the run, the count stays at the burst: 4
        // effects of 50 make 200.
        p->rate = 0;
        p->burst = 50;
        p->lifetime = 1e6f;
    }
    engine->runFrames(1);
    return engine;
}

}  // namespace

// CPU time to gather and order one frame's draws (what every frame costs before the GPU).
static void BM_SubmitFrame_1000Meshes_200Particles_50Sprites(benchmark::State& state) {
    auto engine = busyScene();
    Renderer& renderer = *engine->findSystem<Renderer>();
    for (auto _ : state) {
        const FrameData& frame = renderer.buildFrame();
        benchmark::DoNotOptimize(frame.passes.data());
    }
    const FrameData& frame = renderer.frame();
    state.counters["items"] = static_cast<double>(frame.items.size());
    // Four entries make one quad. at(0) throws if the camera produced no pass.
    state.counters["quads"] = static_cast<double>(frame.passes.at(0).quads.size() / 4);
}
BENCHMARK(BM_SubmitFrame_1000Meshes_200Particles_50Sprites)->Unit(benchmark::kMillisecond);

namespace {

// The range with 300 monsters (ogres and deer in rows over the field, some behind the
// scope's view) as the scope sees them: the draw calls one frame takes, and the calls it
// would take with one call per visible mesh.
std::unique_ptr<Engine> crowdedRange(benchmark::State& state) {
    EngineOptions o = quietEngine(7);
    auto engine = std::make_unique<Engine>(o);
    registerComponents(engine->registry());
    installRenderer(*engine);
    auto dir = std::filesystem::temp_directory_path() / ("scopehunt-bench-" + std::to_string(engine->serial()));
    auto store = PreferenceStore::open(dir);
    if (store) engine->setPrefs(std::move(*store));
    // Moving out of *store leaves store itself set, so this test still tells whether it opened; on
    // failure the scene is not loaded.
    if (!store || !engine->loadSceneNow("range").ok()) {
        state.SkipWithError("the range could not be opened");
        return nullptr;
    }
    for (int i = 0; i < 300; ++i) {
        const char* kind = i % 2 ? "Quarry/Ogre" : "Quarry/Deer";
        // Sixteen columns 8 apart, rows 20 apart: i = 17 is column 1, row 1, an ogre at x = -52, z
        // = 50, turned 45 degrees. The last row, 18, lies at z = 390.
        Vec3 at{-60.0f + 8.0f * static_cast<float>(i % 16), 0, 30.0f + 20.0f * static_cast<float>(i / 16)};
        engine->instantiate(TemplateRef{kind}, at, Quat::euler(0, 45.0f * static_cast<float>(i % 8), 0));
    }
    engine->runFrames(2);
    return engine;
}

std::uint32_t oneCallPerMesh(const FrameData& frame) {
    std::size_t calls = 0;
    // The parentheses matter: without them a pass that clears the sky would count as 1 and drop
    // its meshes and batches.
    for (const CameraPass& p : frame.passes) calls += (p.clearSky ? 1 : 0) + p.opaque.size() + p.transparent.size() + p.batches.size();
    return static_cast<std::uint32_t>(calls);
}

}  // namespace

static void BM_RangeDrawCalls_300Monsters(benchmark::State& state) {
    auto engine = crowdedRange(state);
    // The error is already set on state, so leaving before the loop reports it.
    if (!engine) return;
    Renderer& renderer = *engine->findSystem<Renderer>();
    for (auto _ : state) {
        renderer.render();
        benchmark::DoNotOptimize(renderer.frame().passes.data());
    }
    std::size_t culled = 0;
    // Summed over the camera passes, whereas the items below are counted once for the frame.
    for (const CameraPass& p : renderer.frame().passes) culled += p.culled;
    state.counters["meshes"] = static_cast<double>(renderer.frame().items.size());
    state.counters["culled"] = static_cast<double>(culled);
    state.counters["calls_one_per_mesh"] = static_cast<double>(oneCallPerMesh(renderer.frame()));
    state.counters["draw_calls"] = static_cast<double>(renderer.drawCalls());
}
BENCHMARK(BM_RangeDrawCalls_300Monsters)->Unit(benchmark::kMillisecond);
