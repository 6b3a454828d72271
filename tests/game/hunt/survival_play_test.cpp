// A survival hunt played as a player plays it, headless, on each map: the start scene brings
// the record and the catalogue, the survival scene is loaded, a monster of the roster comes
// into the open in front of the firing position, the rig is turned onto its head and the
// HUD's shoot button is tapped. When the hunt is lost the gold is banked once, and the game-over
// form's restart button leads back through the survival loading screen to the same map.
#include <gtest/gtest.h>

#include "game/hunt/hunt.h"
#include "game/quarry/quarry.h"
#include "game/save/save.h"
#include "game/weapon/weapon.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "support/hunt_driver.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

struct MapCase {
    int sm;             // the player's map choice
    const char* scene;  // the hunt it leads to
};

class SurvivalPlayTest : public ::testing::TestWithParam<MapCase>, protected testing_support::GameStart {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.audio = o.renderer = true;
        ASSERT_NO_FATAL_FAILURE(start(o));
        engine->prefs().setInt("SM", GetParam().sm);
    }
    void aimAt(Vec3 point) { testing_support::aimRigAt(*engine, "Player", "Hunt/Player/Rifle/Maincam", point); }
    void tap(const std::string& path) { testing_support::tapWidget(*engine, path); }
};

TEST_P(SurvivalPlayTest, AHeadShotKillsAMonsterAndTheLostHuntBanksItsGoldAndRestartsTheMap) {
    data->gameData.gold = 500;
    data->SaveData();
    ASSERT_TRUE(engine->loadSceneNow(GetParam().scene).ok());
    engine->runFrames(1);
    // The map's own monsters would end the hunt at the dead line before the shots are done.
    for (Monmaker* maker : engine->world().findComponents<Monmaker>()) engine->remove(maker->gameObject());
    // An orc (300 health) a little way past the dead line: two head shots of the first rifle.
    GameObject* orc = engine->instantiate(TemplateRef{"Quarry/Orc"}, Vec3{0, 3, 32}, Quat::euler(0, 180, 0));
    ASSERT_NE(orc, nullptr);
    orc->getComponent<Monster_Follow>()->setEnabled(false);  // it stands to be shot
    ObjectRef alive = orc->ref();
    testing_support::runGameSeconds(*engine, 1.0);  // it lands, and the rifle is ready
    ::Status* status = orc->getComponent<::Status>();
    for (int shot = 0; shot < 2 && alive; ++shot) {
        SCOPED_TRACE(shot);
        aimAt(orc->transform().find("Head")->position());
        const int hp = status->hp;
        tap("Hud/Shoot");
        ASSERT_TRUE(runUntil([&] { return !alive || status->hp < hp; })) << "the bullet never reached the head";
        testing_support::runGameSeconds(*engine, Game::counters(*engine).cooldowntime + 2.5);
    }
    EXPECT_FALSE(alive);
    EXPECT_EQ(Game::counters(*engine).killed_mon, 1);
    EXPECT_EQ(Game::counters(*engine).gold, 40);
    EXPECT_EQ(testing_support::liveRootsNamed(*engine, "OrcDead"), 1);

    Game::counters(*engine).game_state = Game::kGameOver;  // as a monster at the dead line sets it
    engine->runFrames(30);
    EXPECT_EQ(testing_support::storedGold(*data), 540);
    engine->runFrames(30);
    EXPECT_EQ(testing_support::storedGold(*data), 540) << "banked once";

    tap("GameOverForm/Card/Restart");
    ASSERT_TRUE(runUntil([&] { return engine->activeSceneName() == "loading_tosurvival"; }, 10));
    ASSERT_TRUE(runUntil([&] { return engine->activeSceneName() == GetParam().scene; }, 200));
    EXPECT_EQ(Game::counters(*engine).game_state, Game::kPlaying);
    EXPECT_EQ(Game::counters(*engine).gold, 0);
}

INSTANTIATE_TEST_SUITE_P(Maps, SurvivalPlayTest,
                         ::testing::Values(MapCase{0, "game_survival"}, MapCase{1, "SM2"}, MapCase{2, "SM3"}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
