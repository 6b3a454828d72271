// Target health and death on a small field: damage, the kill counted in the hunt, the dead
// body taking the living pose and flying along the hit, and the camera pointed at it.
#include <gtest/gtest.h>

#include "game/hunt/game.h"
#include "game/quarry/quarry.h"
#include "game/weapon/weapon.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

namespace {

using platform::GameObject;
using platform::Vec3;

// Each test gets its own engine with a freshly loaded "quarry_field" scene, so a killed target or
// a changed counter cannot reach the next test.
class StatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.assetDir = testing_support::testData("game/quarry");
        engine = testing_support::makeEngine(o);
        ASSERT_TRUE(engine->loadSceneNow("quarry_field").ok());
        // Zeroed after the scene has loaded, so the tests can compare kills and gold with plain
        // totals instead of differences.
        Game::counters(*engine).killed_mon = 0;
        Game::counters(*engine).gold = 0;
        engine->runFrames(1);
    }
    GameObject* find(const char* path) { return engine->world().find(path); }
    // The path must exist and carry a Status, since both pointers are followed unchecked. Use
    // find() where an object may be gone.
    Status& status(const char* path) { return *find(path)->getComponent<Status>(); }
    AS_ActionCamera& camera() { return *engine->world().findComponent<AS_ActionCamera>(); }
    std::unique_ptr<platform::Engine> engine;
};

struct DamageCase {
    int hp, damage, hpAfter, kills;
};

TEST_F(StatusTest, DamageIsPlainSubtractionAndZeroIsDead) {
    const DamageCase cases[] = {
        {100, 100, 0, 1},   // exactly used up: dead
        {100, 99, 1, 0},    // one short: alive
        {250, 300, -50, 1}, // a head hit at damage 150
        {250, 150, 100, 0}, // a body hit at damage 150
        {0, 50, 0, 0},      // already dead: ignored
    };
    // All cases share one engine, so each round clears the kill counter and hits a target of its
    // own. Health is not cut off at zero: 250 - 300 must stay -50.
    for (const DamageCase& c : cases) {
        Game::counters(*engine).killed_mon = 0;
        Status& s = *engine->createObject("target")->addComponent<Status>();
        s.hp = c.hp;
        s.ApplyDamage(c.damage, {0, 0, 100});
        EXPECT_EQ(s.hp, c.hpAfter) << c.hp << " - " << c.damage;
        EXPECT_EQ(Game::counters(*engine).killed_mon, c.kills) << c.hp << " - " << c.damage;
    }
}

TEST_F(StatusTest, WithoutDeadBodyTheKillIsCountedAndTheTargetStays) {
    Status& stump = status("Stump");
    stump.ApplyDamage(120, {});
    // Stump ends at -20 after one counted hit of 120, so it began with 100. A second subtraction
    // would give -140 and count another kill.
    stump.ApplyDamage(120, {});  // a second hit on the dead target does nothing
    engine->runFrames(2);
    EXPECT_EQ(Game::counters(*engine).killed_mon, 1);
    EXPECT_EQ(Game::counters(*engine).gold, 7);
    ASSERT_NE(find("Stump"), nullptr);
    EXPECT_EQ(stump.hp, -20);
}

TEST_F(StatusTest, DeadBodyTakesThePoseIsThrownAndLastsFiveSeconds) {
    GameObject& deer = *find("Deer");
    // Saved by part name before the hit, because the living deer is gone one frame later. A body
    // part whose name the deer lacks makes pose.at() throw, which fails the test.
    std::map<std::string, std::pair<Vec3, platform::Quat>> pose;
    for (platform::Transform* part : deer.transform().children())
        pose[part->gameObject().name] = {part->position(), part->rotation()};
    // Counted in the same call that swaps in the body.
    status("Deer").ApplyDamage(200, {0, 0, 300});
    EXPECT_EQ(Game::counters(*engine).killed_mon, 1);
    EXPECT_EQ(Game::counters(*engine).gold, 30);
    GameObject* body = find("DeerDead");
    ASSERT_NE(body, nullptr);
    for (platform::Transform* part : body->transform().children()) {
        const auto& [position, rotation] = pose.at(part->gameObject().name);
        EXPECT_NEAR(distance(part->position(), position), 0, 1e-4f) << part->gameObject().name;
        EXPECT_LT(platform::Quat::angle(part->rotation(), rotation), 0.01f) << part->gameObject().name;
        auto* rb = part->gameObject().getComponent<platform::Rigidbody>();
        ASSERT_NE(rb, nullptr);
        // The hit of 300 along z must become a speed of 15, one twentieth, equal for each part of
        // the body.
        EXPECT_NEAR(distance(rb->velocity(), Vec3{0, 0, 15}), 0, 1e-4f) << part->gameObject().name;
    }
    engine->runFrames(1);
    EXPECT_EQ(find("Deer"), nullptr);
    engine->runFrames(60);
    for (platform::Transform* part : body->transform().children())  // tumbled onto the ground, not into it
        EXPECT_GT(part->position().y, -0.1f) << part->gameObject().name;
    // 1 + 60 + 230 = 291 frames have run since the hit here, and 311 after the next 20. The two
    // checks bracket the 300 frames that five seconds take at 60 a second.
    engine->runFrames(60 * 4 - 10);
    EXPECT_NE(find("DeerDead"), nullptr);
    engine->runFrames(20);
    EXPECT_EQ(find("DeerDead"), nullptr);
}

TEST_F(StatusTest, BodyRootBecomesTheLookTargetOnlyForTheAnnouncedTarget) {
    for (bool announced : {false, true}) {
        // The framework has already called SetUp() once. Calling it again replaces the engine,
        // because the deer killed in the first round is needed alive in the second.
        SetUp();
        GameObject* stranger = find("Stump");
        // ObjectTarget starts on the stump in both rounds. Only when ObjectTargetRoot names the
        // deer may its death move the camera on to DeerDead/Root.
        camera().ObjectTargetRoot = announced ? find("Deer")->ref() : stranger->ref();
        camera().ObjectTarget = stranger->ref();
        status("Deer").ApplyDamage(500, {});
        GameObject* expected = announced ? find("DeerDead/Root") : stranger;
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(camera().ObjectTarget.get(), expected) << "announced " << announced;
        EXPECT_TRUE(status("Deer").actioncam);
    }
}

TEST_F(StatusTest, DeathCompletesWithoutACinematicCamera) {
    engine->remove(*find("ActionCamera"));
    // Lets the removal take effect, so the deer dies with no camera in the scene.
    engine->runFrames(1);
    status("Deer").ApplyDamage(500, {1, 0, 0});
    EXPECT_FALSE(status("Deer").actioncam);
    EXPECT_NE(find("DeerDead"), nullptr);
}

}  // namespace
