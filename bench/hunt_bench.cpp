// A range frame at its busiest: 100 targets (a third walking rails) and 20 bullets always in
// flight over them, with the cinematic camera, hit zones, hit effects and sounds, the physics
// world and its contacts — one whole headless engine frame per iteration.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <memory>

#include "game/component_table.h"
#include "game/hunt/hunt_counters.h"
#include "game/quarry/quarry.h"
#include "game/weapon/weapon.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

using namespace platform;

namespace {

constexpr int kTargets = 100;
constexpr int kBullets = 20;

class BusyRange {
public:
    BusyRange() {
        EngineOptions o = quietEngine(7);
        engine = std::make_unique<Engine>(o);
        registerComponents(engine->registry());
        installBenchSystems(*engine, {.physics = true, .audio = true});
        addGround();
        GameObject* scope = engine->createObject("Scope");
        scope->tag = "MainCamera";
        scope->transform().setPosition({0, 1.6f, 0});
        scope->addComponent<Camera>();
        // The camera is there for the bullets to ask; without presets the time scale stays 1,
        // so every iteration is a full-speed frame.
        GameObject* cam = engine->instantiate(TemplateRef{"Weapon/ActionCamera"});
        cam->getComponent<AS_ActionCamera>()->ActionPresets.clear();
        engine->createObject("Sounds")->addComponent<HitSoundBank>();
        for (int i = 0; i < kTargets; ++i) addTarget(i);
        Game::counters(*engine).damage = 100;
        for (int i = 0; i < 120; ++i) frame();  // bullets and effects reach their steady numbers
    }

    void frame() {
        int flying = static_cast<int>(engine->world().findComponents<AS_Bullet>().size());
        for (int i = flying; i < kBullets; ++i) fire();
        engine->runFrame(engine->headlessFrameTime());
    }

    std::unique_ptr<Engine> engine;

private:
    void addGround() { addFlatGround(*engine, {-100, 0, -20}, {200, 460}, 33); }
    void addTarget(int i) {
        const char* kind = i % 2 ? "Quarry/Ogre" : "Quarry/Deer";
        Vec3 at{-45.0f + 10.0f * static_cast<float>(i % 10), 0, 50.0f + 38.0f * static_cast<float>(i / 10)};
        GameObject* t = engine->instantiate(TemplateRef{kind}, at, Quat::euler(0, 90.0f * static_cast<float>(i % 4), 0));
        t->getComponent<::Status>()->hp = 1 << 30;  // the herd stays whole however often it is hit
        if (i % 3 == 0) t->addComponent<RailMover>()->PointB = {4, 0, 0};
    }
    void fire() { fireFromTheStand(*engine, {-50, 0.3f, 50}, {50, 3, 400}); }
};

void BM_RangeFrame_20BulletsOver100Targets(benchmark::State& state) {
    BusyRange range;
    for (auto _ : state) range.frame();
    state.counters["objects"] = static_cast<double>(range.engine->world().componentCount());
}
BENCHMARK(BM_RangeFrame_20BulletsOver100Targets)->Unit(benchmark::kMillisecond);

// The same frame while the cinematic camera has the view: the scope camera is off, so no
// camera is the main one.
void BM_RangeFrame_DuringACut(benchmark::State& state) {
    BusyRange range;
    auto* cam = range.engine->world().findComponent<AS_ActionCamera>();
    for (auto _ : state) {
        cam->ActionBullet(1000);
        range.frame();
    }
}
BENCHMARK(BM_RangeFrame_DuringACut)->Unit(benchmark::kMillisecond);

}  // namespace
