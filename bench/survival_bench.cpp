// A survival hunt frame at its busiest: N monsters walking in from 150 to 400 m toward the
// player's target point (physics bodies, hit zones, a looping walk that swings legs and
// arms), 20 bullets always in flight among them, and the monster maker, item maker and dead
// line running — one whole headless engine frame per iteration.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <cmath>
#include <memory>

#include "game/component_table.h"
#include "game/hunt/game.h"
#include "game/quarry/quarry.h"
#include "game/weapon/weapon.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

using namespace platform;

namespace {

constexpr int kBullets = 20;

// Legs and arms swing against each other once a second.
AnimationClip walkClip() {
    AnimationClip walk;
    walk.name = "Walk";
    walk.wrap = WrapMode::Loop;
    walk.length = 1;
    auto swing = [](const char* part, float degrees) {
        AnimationTrack t;
        t.path = part;
        t.rotation = {{0, Quat::euler(degrees, 0, 0)}, {0.5f, Quat::euler(-degrees, 0, 0)}, {1, Quat::euler(degrees, 0, 0)}};
        return t;
    };
    walk.tracks = {swing("LegL", 25), swing("LegR", -25), swing("ArmL", -20), swing("ArmR", 20)};
    return walk;
}

class BusySurvival {
public:
    explicit BusySurvival(int monsters) {
        engine = std::make_unique<Engine>(quietEngine(7));
        registerComponents(engine->registry());
        installPhysics(*engine);
        installAudio(*engine, true);
        Game::counters(*engine).game_state = Game::kPlaying;
        Game::counters(*engine).damage = 100;
        addGround();
        engine->createObject("Monster_TargetPos")->transform().setPosition({0, 0, 0});
        GameObject* line = engine->createObject("DeadLine");
        line->transform().setPosition({0, 0, 20});
        line->setLayer(2);
        line->addComponent<BoxCollider>()->setSize({900, 20, 1});
        line->addComponent<DeadLine>();
        GameObject* scope = engine->createObject("Scope");
        scope->tag = "MainCamera";
        scope->transform().setPosition({0, 1.6f, 0});
        scope->addComponent<Camera>();
        GameObject* cam = engine->instantiate(TemplateRef{"Weapon/ActionCamera"});
        cam->getComponent<AS_ActionCamera>()->ActionPresets.clear();  // full-speed frames throughout
        engine->createObject("Sounds")->addComponent<HitSoundBank>();
        for (int i = 0; i < monsters; ++i) addMonster(i, monsters);
        for (int i = 0; i < 120; ++i) frame();
    }

    void frame() {
        int flying = static_cast<int>(engine->world().findComponents<AS_Bullet>().size());
        for (int i = flying; i < kBullets; ++i) fire();
        engine->runFrame(engine->headlessFrameTime());
    }

    std::unique_ptr<Engine> engine;

private:
    void addGround() { addFlatGround(*engine, {-450, 0, -50}, {900, 500}, 65); }
    // On rings 150 to 400 m out in front of the player, walking at 1 m/s so none arrives.
    void addMonster(int i, int count) {
        float along = static_cast<float>(i) / static_cast<float>(count);
        float angle = (along * 7.0f - 3.5f) * 0.2f;
        float range = 150 + 250 * std::fmod(along * 13.0f, 1.0f);
        Vec3 at{range * std::sin(angle), 0.05f, range * std::cos(angle)};
        GameObject* m = engine->instantiate(TemplateRef{i % 2 ? "Quarry/Ogre" : "Quarry/Deer"}, at, Quat{});
        m->tag = "Enemy";
        m->getComponent<::Status>()->hp = 1 << 30;  // the horde stays whole however often it is hit
        auto* body = m->addComponent<Rigidbody>();
        body->setUseGravity(false);
        body->setFreezeRotation(true);
        body->setHerd(1);  // as every monster template's body: monsters walk through one another
        m->addComponent<Monster_Follow>()->speed = 60;
        auto* walk = m->addComponent<Animation>();
        walk->addClip(walkClip());
        walk->play("Walk");
    }
    void fire() { fireFromTheStand(*engine, {-120, 0.3f, 150}, {120, 3, 400}); }
};

void BM_SurvivalFrame_WalkingMonsters(benchmark::State& state) {
    BusySurvival hunt(static_cast<int>(state.range(0)));
    GameObject* first = &hunt.engine->world().findComponent<Monster_Follow>()->gameObject();
    Vec3 from = first->transform().position();
    for (auto _ : state) hunt.frame();
    state.counters["monsters"] = static_cast<double>(hunt.engine->world().findComponents<Monster_Follow>().size());
    state.counters["bullets"] = static_cast<double>(hunt.engine->world().findComponents<AS_Bullet>().size());
    state.counters["walked_m"] = distance(first->transform().position(), from);
    state.counters["gameover"] = Game::counters(*hunt.engine).game_state == Game::kGameOver;  // 0: every frame was a full-speed one
}
BENCHMARK(BM_SurvivalFrame_WalkingMonsters)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
