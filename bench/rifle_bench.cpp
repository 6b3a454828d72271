#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include "game/component_table.h"
#include "game/hunt/hunt_counters.h"
#include "game/weapon/weapon.h"
#include "platform/audio/audio.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/render/render.h"

using namespace platform;

// One frame of the player's rig while aiming through the scope: the mouse moving, the look
// swaying, the rifle easing its zoom, drawing its overlay and firing every half second.
static void BM_RigFrameZoomedAndFiring(benchmark::State& state) {
    Engine engine(quietEngine());
    HuntCounters& hunt = Game::counters(engine);
    hunt.zoom = 20;
    hunt.cooldowntime = 0.1f;
    hunt.ammo = 1 << 30;
    hunt.game_state = Game::kPlaying;
    registerComponents(engine.registry());
    installBenchSystems(engine, {.input = true, .audio = true, .renderer = true, .gui = true});
    Input& input = *engine.findSystem<Input>();
    GameObject* rig = engine.instantiate(TemplateRef{"Player/Rig"});
    rig->transform().find("Rifle/Models/Gun5")->gameObject().setActive(true);
    Gun* gun = rig->transform().find("Rifle")->gameObject().getComponent<Gun>();
    gun->BoltTime = 0.2f;
    engine.runFrames(30);
    gun->Zoom();
    int frame = 0;
    for (auto _ : state) {
        input.injectMouseMotion({frame % 2 ? 3.0f : -3.0f, 1});
        if (++frame % 30 == 0) gun->Shoot();
        engine.runFrame(engine.headlessFrameTime());
        if (GameObject* bullet = engine.world().find("Bullet")) engine.remove(*bullet);  // the stand-in bullet stays put
    }
}
BENCHMARK(BM_RigFrameZoomedAndFiring);

// Drawing the scope overlay once, as a rig does when the first one is made in a drawing run.
static void BM_MakeScopeTexture(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(rifle_kit::makeScope());
}
BENCHMARK(BM_MakeScopeTexture)->Unit(benchmark::kMillisecond);

// The four rifle sounds synthesised.
static void BM_MakeRifleSounds(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(rifle_kit::makeShot());
        benchmark::DoNotOptimize(rifle_kit::makeBoltOpen());
        benchmark::DoNotOptimize(rifle_kit::makeBoltClose());
        benchmark::DoNotOptimize(rifle_kit::makeEmptyClick());
    }
}
BENCHMARK(BM_MakeRifleSounds)->Unit(benchmark::kMillisecond);
