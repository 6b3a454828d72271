#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include "game/component_table.h"
#include "platform/render/render.h"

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
        if (i % 10 == 0) group = engine->createObject("Group");
        GameObject* o = engine->createObject("Mesh", group);
        o->transform().localPosition = {static_cast<float>(i % 40) * 2, 0, static_cast<float>(i / 40) * 2};
        auto* m = o->addComponent<MeshRenderer>();
        m->mesh = kMeshes[i % 5];
        m->material.transparent = i % 10 == 0;
    }
    for (int i = 0; i < 50; ++i) {
        GameObject* o = engine->createObject("Sprite");
        o->transform().localPosition = {static_cast<float>(i), 2, 5};
        o->addComponent<SpriteRenderer>()->sortingOrder = i % 3;
    }
    for (int i = 0; i < 4; ++i) {
        auto* p = engine->createObject("Effect")->addComponent<ParticleSystem>();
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
    state.counters["quads"] = static_cast<double>(frame.passes.at(0).quads.size() / 4);
}
BENCHMARK(BM_SubmitFrame_1000Meshes_200Particles_50Sprites)->Unit(benchmark::kMillisecond);
