/*
 * Times two jobs on the same simulated herd: one physics step with its contacts, and a batch of
 * long raycasts. Each benchmark builds its own Herd, whose constructor fills the terrain, sets the
 * capsules on it and runs the first steps, so timing begins with a settled world. The steps go
 * straight to the PhysicsWorld and not through engine frames, which leaves other per-frame work
 * out of the figures. The heightfield kept in the Herd is also the reference for placing capsules,
 * choosing ray origins and measuring clearance.
 */
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <memory>
#include <vector>

#include "game/component_table.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"

using namespace platform;

namespace {

constexpr float kStep = 0.02f;

// A hunt's worth of physics: 300 capsule monsters walking over a hilly 200 x 200 terrain.
class Herd {
public:
    // The order matters: the physics system can be looked up only once installed, and addMonster
    // reads heights from the field that addTerrain fills.
    Herd() {
        EngineOptions o = quietEngine(99);
        engine = std::make_unique<Engine>(o);
        registerComponents(engine->registry());
        installBenchSystems(*engine, {.physics = true});
        physics = engine->findSystem<PhysicsWorld>();
        addTerrain();
        for (int i = 0; i < 300; ++i) addMonster(i);
        for (int i = 0; i < 50; ++i) step();  // settle onto the ground
    }

    // What the monsters' walking does each step, then one physics step with its contacts.
    void step() {
        for (Rigidbody* m : monsters) {
            Vec3 p = m->gameObject().transform().position();
            // Aiming at the centre at the monster's own height keeps the walk level. From (10, y,
            // 10) the offset (90, 0, 90) becomes about (2.1, 0, 2.1), a speed of 3.
            Vec3 to = (Vec3{100, p.y, 100} - p).normalized() * 3.0f;
            // The vertical speed is passed through unchanged, so walking does not cancel falling
            // or the push of the ground.
            m->setVelocity({to.x, m->velocity().y, to.z});
        }
        physics->fixedStep(kStep);
        physics->afterFixedStep();
    }

    // How far the capsules' lowest points float above the ground, on average (0 when walking on it).
    double meanClearance() const {
        double sum = 0;
        for (Rigidbody* m : monsters) {
            Vec3 p = m->gameObject().transform().position();
            // The capsules are 2 high, so the lowest point is 1 below the centre: a centre at 4.0
            // over ground at 3.0 gives 0. Negative values mean sinking in.
            sum += p.y - 1.0f - field.heightAt(p.x, p.z);
        }
        return sum / static_cast<double>(monsters.size());
    }

    // Owns the world that `physics` and `monsters` point into; neither may be used after it is
    // gone.
    std::unique_ptr<Engine> engine;
    PhysicsWorld* physics = nullptr;
    Heightfield field;
    std::vector<Rigidbody*> monsters;

private:
    void addTerrain() {
        field.size = {200, 200};
        field.resolution = 129;
        field.hillHeight = 8;
        field.hillSpacing = 40;
        engine->createObject("Terrain")->addComponent<TerrainCollider>()->setHeightfield(field);
    }
    void addMonster(int i) {
        GameObject* o = engine->createObject("Monster");
        o->tag = "Enemy";
        // Twenty columns and fifteen rows, all inside the 200 x 200 field: monster 299 is in
        // column 19, row 14, at (181, 178).
        float x = 10 + (i % 20) * 9.0f, z = 10 + (i / 20) * 12.0f;
        o->transform().setPosition({x, field.heightAt(x, z) + 1.2f, z});
        auto* capsule = o->addComponent<CapsuleCollider>();
        capsule->setHeight(2);
        capsule->setRadius(0.4f);
        auto* rb = o->addComponent<Rigidbody>();
        rb->setMass(80);
        // Keeps the capsules upright, which meanClearance relies on.
        rb->setFreezeRotation(true);
        monsters.push_back(rb);
    }
};

void BM_PhysicsStep_300WalkingCapsules(benchmark::State& state) {
    Herd herd;
    for (auto _ : state) herd.step();
    state.counters["clearance"] = herd.meanClearance();
}
BENCHMARK(BM_PhysicsStep_300WalkingCapsules)->Unit(benchmark::kMillisecond);

void BM_RaycastAll_500RaysOfLength20(benchmark::State& state) {
    Herd herd;
    Random& random = herd.engine->random();
    std::vector<std::pair<Vec3, Vec3>> rays;
    for (int i = 0; i < 500; ++i) {
        float x = random.range(5.0f, 195.0f), z = random.range(5.0f, 195.0f);
        Vec3 from{x, herd.field.heightAt(x, z) + random.range(1.0f, 4.0f), z};
        Vec3 dir{random.range(-1.0f, 1.0f), random.range(-0.3f, 0.05f), random.range(-1.0f, 1.0f)};
        // Rays are drawn before the loop, so the timing excludes the generator and every iteration
        // casts the same 500.
        rays.emplace_back(from, dir);
    }
    std::size_t hits = 0;
    for (auto _ : state) {
        for (const auto& [from, dir] : rays) hits += herd.physics->raycastAll(from, dir, 20).size();
    }
    // The total covers all iterations: 6,000 hits over 10 iterations is 6,000 / 5,000 = 1.2 per
    // ray.
    state.counters["hits per cast"] = static_cast<double>(hits) / (500.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RaycastAll_500RaysOfLength20)->Unit(benchmark::kMillisecond);

}  // namespace
