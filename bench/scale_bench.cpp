// The engine at the size of a survival map: a herd of walking monsters (each a kinematic
// body with a capsule and a head sphere, six bones and a looping walk clip) under 20 bullets
// always in flight, one whole headless frame per iteration; and closing a scene of 1,000
// targets. The monster is made here, in code: it only has to cost what a real one costs.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <cmath>
#include <memory>
#include <vector>

#include "game/component_table.h"
#include "game/hunt/game.h"
#include "game/weapon/weapon.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

using namespace platform;

namespace {

constexpr std::size_t kBullets = 20;
constexpr float kNearest = 20.0f, kFarthest = 220.0f;

// Walks toward the firing line and starts again at the far end, so the herd stays whole.
class BenchWalker : public Component {
public:
    float speed = 1.2f;
    void onFrame() override {
        Transform& t = transform();
        t.translate({0, 0, -speed * engine().time().deltaTime}, true);
        if (t.position().z < kNearest) t.translate({0, 0, kFarthest - kNearest}, true);
    }
};

AnimationClip walkClip() {
    auto swing = [](const char* path, float degrees) {
        AnimationTrack t;
        t.path = path;
        t.rotation = {{0, Quat::euler(degrees, 0, 0)}, {0.5f, Quat::euler(-degrees, 0, 0)}, {1, Quat::euler(degrees, 0, 0)}};
        return t;
    };
    AnimationClip c;
    c.name = "Walk";
    c.wrap = WrapMode::Loop;
    c.tracks = {swing("Hips/LegL", 30), swing("Hips/LegR", -30), swing("Hips/Body/ArmL", -25), swing("Hips/Body/ArmR", 25)};
    AnimationTrack bob;
    bob.path = "Hips";
    bob.position = {{0, {0, 1.0f, 0}}, {0.25f, {0, 1.08f, 0}}, {0.5f, {0, 1.0f, 0}}, {0.75f, {0, 1.08f, 0}}, {1, {0, 1.0f, 0}}};
    c.tracks.push_back(bob);
    return c;
}

GameObject* bone(Engine& engine, GameObject* parent, const char* name, Vec3 at, const char* mesh) {
    GameObject* o = engine.createObject(name, parent);
    o->tag = "Enemy";
    o->transform().localPosition = at;
    if (mesh) o->addComponent<MeshRenderer>()->setMesh(mesh);
    return o;
}

// A monster as the physics, the animation and the renderer see one.
GameObject* addMonster(Engine& engine, Vec3 at) {
    GameObject* m = engine.createObject("Monster");
    m->tag = "Enemy";
    m->transform().setPosition(at);
    m->transform().setRotation(Quat::euler(0, 180, 0));
    auto* body = m->addComponent<Rigidbody>();
    body->setKinematic(true);
    auto* capsule = m->addComponent<CapsuleCollider>();
    capsule->setCenter({0, 1, 0});
    capsule->setHeight(2);
    GameObject* hips = bone(engine, m, "Hips", {0, 1, 0}, nullptr);
    GameObject* torso = bone(engine, hips, "Body", {0, 0.5f, 0}, "box");
    GameObject* head = bone(engine, torso, "Head", {0, 0.8f, 0}, "sphere");
    head->addComponent<SphereCollider>()->setRadius(0.3f);
    bone(engine, torso, "ArmL", {-0.5f, 0.2f, 0}, "capsule");
    bone(engine, torso, "ArmR", {0.5f, 0.2f, 0}, "capsule");
    bone(engine, hips, "LegL", {-0.2f, -0.5f, 0}, "capsule");
    bone(engine, hips, "LegR", {0.2f, -0.5f, 0}, "capsule");
    auto* anim = m->addComponent<Animation>();
    anim->clip = "Walk";
    anim->addClip(walkClip());
    anim->play();
    m->addComponent<BenchWalker>();
    return m;
}

void addHerd(Engine& engine, int count) {
    const int perRow = 40;
    for (int i = 0; i < count; ++i) {
        float x = -80.0f + 4.0f * static_cast<float>(i % perRow);
        float z = kNearest + std::fmod(5.0f * static_cast<float>(i / perRow) + 0.37f * static_cast<float>(i % 7), kFarthest - kNearest);
        addMonster(engine, {x, 0, z});
    }
}

class Herd {
public:
    explicit Herd(int monsters) {
        engine = std::make_unique<Engine>(quietEngine(11));
        registerComponents(engine->registry());
        installPhysics(*engine);
        installAudio(*engine, true);
        installRenderer(*engine);
        addFlatGround(*engine, {-100, 0, -20}, {200, 260}, 33);
        GameObject* scope = engine->createObject("Scope");
        scope->tag = "MainCamera";
        scope->transform().setPosition({0, 1.6f, 0});
        scope->addComponent<Camera>();
        GameObject* cam = engine->instantiate(TemplateRef{"Weapon/ActionCamera"});
        cam->getComponent<AS_ActionCamera>()->ActionPresets.clear();  // full-speed frames
        addHerd(*engine, monsters);
        Game::counters(*engine).damage = 100;
        for (int i = 0; i < 120; ++i) frame();
    }

    // Tops the bullets in flight up to kBullets, then runs one frame.
    void frame() {
        std::erase_if(bullets_, [](const ObjectRef& b) { return !b || b->isBeingRemoved(); });
        while (bullets_.size() < kBullets) fire();
        engine->runFrame(engine->headlessFrameTime());
    }

    std::unique_ptr<Engine> engine;

private:
    void fire() { bullets_.push_back(fireFromTheStand(*engine, {-80, 0.3f, kNearest}, {80, 2.5f, kFarthest})); }
    std::vector<ObjectRef> bullets_;
};

void BM_HuntFrame_WalkingMonstersUnder20Bullets(benchmark::State& state) {
    Herd herd(static_cast<int>(state.range(0)));
    for (auto _ : state) herd.frame();
    state.counters["components"] = static_cast<double>(herd.engine->world().componentCount());
}
BENCHMARK(BM_HuntFrame_WalkingMonstersUnder20Bullets)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

// What the renderer and the UI ask each frame, in a world of 11,000 components: the cameras,
// the lights (none here) and every renderer. Each answer costs what it holds.
void BM_FindByTypeAmongOneThousandMonsters(benchmark::State& state) {
    Herd herd(1000);
    World& world = herd.engine->world();
    std::size_t found = 0;
    for (auto _ : state) {
        found = world.findComponents<Camera>().size() + world.findComponents<Light>().size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["renderers"] = static_cast<double>(world.findComponents<RendererComponent>().size());
}
BENCHMARK(BM_FindByTypeAmongOneThousandMonsters)->Unit(benchmark::kMicrosecond);

// A scene change away from 1,000 targets: every object, component, body and handle goes.
void BM_CloseSceneOfOneThousandTargets(benchmark::State& state) {
    auto engine = std::make_unique<Engine>(quietEngine(3));
    registerComponents(engine->registry());
    installPhysics(*engine);
    installRenderer(*engine);
    for (auto _ : state) {
        state.PauseTiming();
        addHerd(*engine, 1000);
        engine->runFrames(1);
        state.ResumeTiming();
        engine->world().removeAllButSurvivors();
    }
}
BENCHMARK(BM_CloseSceneOfOneThousandTargets)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
