// The range played as a player plays it, headless: the start scene brings the record and the
// catalogue, the range is loaded, the rig is turned onto a target's head before its first
// frame, and the HUD's shoot button is tapped with a finger through Input and the UI bridge.
// Nothing stands in for the rifle, the bullet, the hit zones or the targets.
#include <gtest/gtest.h>

#include "game/hunt/hunt.h"
#include "game/quarry/quarry.h"
#include "game/save/save.h"
#include "game/weapon/weapon.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "support/hunt_driver.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

class RangePlayTest : public ::testing::Test, protected testing_support::GameStart {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.audio = o.renderer = true;
        ASSERT_NO_FATAL_FAILURE(start(o));
    }

    // Loads the range with the rig turned so the shot's line (it leaves from the lower-left
    // corner of the view camera's near plane, along the camera) meets `target`'s head; then
    // lets the clock pass the rifle's fire rate.
    void huntAimedAt(const std::string& target) {
        ASSERT_TRUE(engine->loadSceneNow("range").ok());
        GameObject* head = engine->world().find("Targets/" + target + "/Head");
        ASSERT_NE(head, nullptr) << target;
        aimAt(head->transform().position());
        seconds(0.5);
    }
    void aimAt(Vec3 point) { testing_support::aimRigAt(*engine, "Player", "Hunt/Player/Rifle/Maincam", point); }
    void tap(const std::string& path) { testing_support::tapWidget(*engine, path); }
    // Runs frames until the game clock has passed `s` more seconds.
    void seconds(double s) { testing_support::runGameSeconds(*engine, s); }
    GameObject* target(const std::string& name) { return engine->world().find("Targets/" + name); }
    int bodiesNamed(const std::string& name) { return testing_support::liveRootsNamed(*engine, name); }
    int storedGold() { return testing_support::storedGold(*data); }
};

// One head shot kills the deer, however its health is reckoned (the ogre's test weighs it).
TEST_F(RangePlayTest, ATapOnShootSendsABulletThatKillsTheDeerThroughItsHead) {
    huntAimedAt("Deer1");
    ASSERT_EQ(Game::counters(*engine).damage, 100) << "weapon 0 at level 0";
    const int ammo = Game::counters(*engine).ammo;
    const Vec3 stood = target("Deer1")->transform().position();
    tap("Hud/Shoot");
    EXPECT_EQ(Game::counters(*engine).ammo, ammo - 1);
    ASSERT_TRUE(runUntil([&] { return target("Deer1") == nullptr; })) << "the bullet never killed the deer";
    EXPECT_EQ(Game::counters(*engine).killed_mon, 1);
    EXPECT_EQ(Game::counters(*engine).gold, 30);
    EXPECT_EQ(bodiesNamed("DeerDead"), 1);
    GameObject* body = engine->world().find("DeerDead");
    ASSERT_NE(body, nullptr);
    EXPECT_LT(distance(body->transform().position(), stood), 3.0f) << "the body lies where the deer stood";
    EXPECT_NE(target("Deer2"), nullptr) << "one shot, one target";
}

// The ogre has 300 health: one head shot leaves 100 (a body shot would leave 200), and a
// second, after the bolt has cycled, kills it.
TEST_F(RangePlayTest, TheOgreTakesTwoHeadShotsAndTheBoltBetweenThem) {
    huntAimedAt("Ogre1");
    const int ammo = Game::counters(*engine).ammo;
    ::Status* status = target("Ogre1")->getComponent<::Status>();
    tap("Hud/Shoot");
    ASSERT_TRUE(runUntil([&] { return status->hp < 300; })) << "the first bullet never landed";
    EXPECT_EQ(status->hp, 100);
    EXPECT_EQ(Game::counters(*engine).killed_mon, 0);
    tap("Hud/Shoot");
    EXPECT_EQ(Game::counters(*engine).ammo, ammo - 1) << "the bolt is still cycling";
    // Cool-down and bolt run on the game clock, which the cinematic camera may have slowed.
    seconds(Game::counters(*engine).cooldowntime + 2.5);
    tap("Hud/Shoot");
    EXPECT_EQ(Game::counters(*engine).ammo, ammo - 2);
    ASSERT_TRUE(runUntil([&] { return target("Ogre1") == nullptr; })) << "the second bullet never killed it";
    EXPECT_EQ(Game::counters(*engine).killed_mon, 1);
    EXPECT_EQ(Game::counters(*engine).gold, 80);
    EXPECT_EQ(bodiesNamed("OgreDead"), 1);
}

// However the hunt ends, the gold its kill earned goes onto the stored record once.
TEST_F(RangePlayTest, AKillsGoldIsBankedOnceWhenTheHuntEnds) {
    for (int end : {Game::kGameOver, Game::kCleared}) {
        SCOPED_TRACE(end);
        data->gameData.gold = 1000;
        data->SaveData();
        huntAimedAt("Deer1");
        tap("Hud/Shoot");
        ASSERT_TRUE(runUntil([&] { return Game::counters(*engine).killed_mon == 1; }));
        Game::counters(*engine).game_state = end;
        engine->runFrames(30);
        EXPECT_EQ(storedGold(), 1030);
        engine->runFrames(30);
        EXPECT_EQ(data->gameData.gold, 1030);
        EXPECT_EQ(storedGold(), 1030);
    }
}

}  // namespace
