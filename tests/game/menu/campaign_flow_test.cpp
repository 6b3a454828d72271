// The whole flow on the real scenes, headless, through the buttons a player presses: from the
// first scene through the menus into the mission's stage 1, its clear opening stage 2 on the
// stage selection, that stage's clear and the next stage, back to the main menu, a survival
// hunt on the third map and its restart; and every exit of a hunt's forms, from a mission hunt
// and from a survival hunt.
#include "game/hunt/hunt.h"
#include "game/quarry/quarry.h"
#include "tests/game/menu/menu_fixture.h"

using namespace platform;

namespace {

class CampaignFlowTest : public MenuTest {
protected:
    // Kills the hunt's monsters as they come until `kills` are down (each through its health).
    ::testing::AssertionResult hunt(int kills) {
        for (int n = 0; n < 60 * 60 && Game::counters(*engine).killed_mon < kills; ++n) {
            engine->runFrames(1);
            for (GameObject* e : engine->world().findAllWithTag("Enemy"))
                if (auto* status = e->getComponent<::Status>(); status && status->hp > 0 && Game::counters(*engine).killed_mon < kills)
                    status->ApplyDamage(status->hp, Vec3{0, 0, 1});
        }
        if (Game::counters(*engine).killed_mon >= kills) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "only " << Game::counters(*engine).killed_mon << " of " << kills << " kills";
    }
    // Whether the stage selection offers stages 1 to `last` and hides the rest.
    ::testing::AssertionResult offersUpTo(int last) {
        for (int n = 1; n <= 24; ++n) {
            std::string path = "Canvas/Chapter" + std::to_string((n - 1) / 8) + "/Stage" + std::to_string(n);
            if (widget(path).activeSelf() != (n <= last))
                return ::testing::AssertionFailure() << path << (n <= last ? " is hidden" : " is offered");
        }
        return ::testing::AssertionSuccess();
    }
    bool stateReached(int state, double seconds) {
        for (int n = 0; n < seconds * 60 && Game::counters(*engine).game_state != state; ++n) engine->runFrames(1);
        engine->runFrames(1);  // the forms follow the state in the next frame
        return Game::counters(*engine).game_state == state;
    }
};

TEST_F(CampaignFlowTest, FromTheFirstSceneThroughAStageItsClearTheNextStageAndASurvivalRestart) {
    boot();
    ASSERT_TRUE(reach("promotion"));
    ASSERT_TRUE(reach("logo", 9));  // offline, the promotion screen moves on within 8 s
    ASSERT_TRUE(reach("main"));
    tap("Canvas/Normal/Missions");
    ASSERT_TRUE(reach("stage_select", 0.1));
    EXPECT_TRUE(offersUpTo(1)) << "nothing cleared yet";
    tap("Canvas/Chapter0/Stage1");
    EXPECT_EQ(engine->activeSceneName(), "loading_tomission");
    ASSERT_TRUE(reach("game_mission"));
    EXPECT_EQ(Game::counters(*engine).ammo, 10);
    EXPECT_EQ(widget("MissionHud/Panel/Target").getComponent<Label>()->text, "3");
    EXPECT_EQ(testing_support::liveRootsNamed(*engine, "Stage1"), 1);

    ASSERT_TRUE(hunt(3));
    ASSERT_TRUE(stateReached(Game::kCleared, 4));
    EXPECT_EQ(prefs().getInt("clear_stage"), 1);
    tap("Hunt/Canvas/GameClearForm/Card/Menu");
    EXPECT_EQ(engine->activeSceneName(), "loading_tomain");
    ASSERT_TRUE(reach("main"));
    tap("Canvas/Normal/Missions");
    ASSERT_TRUE(reach("stage_select", 0.1));
    EXPECT_TRUE(offersUpTo(2)) << "stage 1 cleared opens stage 2";
    tap("Canvas/Chapter0/Stage2");
    ASSERT_TRUE(reach("game_mission"));
    EXPECT_EQ(widget("MissionHud/Panel/Target").getComponent<Label>()->text, "4");
    EXPECT_EQ(testing_support::liveRootsNamed(*engine, "Stage2"), 1);

    ASSERT_TRUE(hunt(4));
    ASSERT_TRUE(stateReached(Game::kCleared, 4));
    EXPECT_EQ(prefs().getInt("clear_stage"), 2);
    EXPECT_TRUE(shown("Hunt/Canvas/GameClearForm/Card/Next"));
    tap("Hunt/Canvas/GameClearForm/Card/Next");
    EXPECT_EQ(engine->activeSceneName(), "loading_tomission");
    EXPECT_EQ(prefs().getInt("stage"), 3);
    ASSERT_TRUE(reach("game_mission"));
    EXPECT_EQ(testing_support::liveRootsNamed(*engine, "Stage3"), 1);
    tap("Hunt/Canvas/Hud/Pause");
    tap("Hunt/Canvas/PauseForm/Card/Menu");
    ASSERT_TRUE(reach("main"));
    EXPECT_EQ(prefs().getInt("killed_monster"), 7);
    tap("Canvas/Normal/Missions");
    ASSERT_TRUE(reach("stage_select", 0.1));
    EXPECT_TRUE(offersUpTo(3));
    tap("Canvas/Back");
    ASSERT_TRUE(reach("main", 0.1));

    tap("Canvas/Normal/Survival");
    ASSERT_TRUE(reach("survival_select", 0.1));
    tap("Canvas/Right"), tap("Canvas/Right");
    tap("Canvas/Map2/Start");
    EXPECT_EQ(engine->activeSceneName(), "loading_tosurvival");
    ASSERT_TRUE(reach("SM3"));
    EXPECT_EQ(engine->world().findComponent<hunting_ammo>(), nullptr) << "survival never clears";
    tap("Hunt/Canvas/Hud/Pause");
    tap("Hunt/Canvas/PauseForm/Card/Restart");
    EXPECT_EQ(engine->activeSceneName(), "loading_tosurvival");
    ASSERT_TRUE(reach("SM3"));
}

// Each button of the clear, game-over and pause forms, from a mission hunt and a survival
// hunt: the loading screen it goes through, where that leads, and the stage stored for it.
TEST_F(CampaignFlowTest, EveryExitOfAHuntLeadsWhereTheFlowSays) {
    struct Case {
        const char* hunt;   // the hunt scene, reached through its own loading screen
        int state;          // the hunt's end (or pause) the form belongs to
        const char* button;
        const char* loading, *lands;
        int stage;          // "stage" once landed
    };
    const Case cases[] = {
        {"game_mission", Game::kCleared, "GameClearForm/Card/Next", "loading_tomission", "game_mission", 5},
        {"game_mission", Game::kCleared, "GameClearForm/Card/Restart", "loading_tomission", "game_mission", 4},
        {"game_mission", Game::kCleared, "GameClearForm/Card/Menu", "loading_tomain", "main", 4},
        {"game_mission", Game::kGameOver, "GameOverForm/Card/Restart", "loading_tomission", "game_mission", 4},
        {"game_mission", Game::kGameOver, "GameOverForm/Card/Menu", "loading_tomain", "main", 4},
        {"game_mission", Game::kPaused, "PauseForm/Card/Restart", "loading_tomission", "game_mission", 4},
        {"game_mission", Game::kPaused, "PauseForm/Card/Menu", "loading_tomain", "main", 4},
        {"SM2", Game::kGameOver, "GameOverForm/Card/Restart", "loading_tosurvival", "SM2", 4},
        {"SM2", Game::kGameOver, "GameOverForm/Card/Menu", "loading_tomain", "main", 4},
        {"SM2", Game::kPaused, "PauseForm/Card/Restart", "loading_tosurvival", "SM2", 4},
    };
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hunt) + " " + c.button);
        bool mission = std::string(c.hunt) == "game_mission";
        prefs().setInt("stage", 4);
        prefs().setInt("mode", mission ? 1 : 0);
        prefs().setInt("SM", 1);
        open(mission ? "loading_tomission" : "loading_tosurvival");
        ASSERT_TRUE(reach(c.hunt));
        Game::counters(*engine).game_state = c.state;
        engine->runFrames(1);
        tap(std::string("Hunt/Canvas/") + c.button);
        EXPECT_EQ(engine->activeSceneName(), c.loading);
        ASSERT_TRUE(reach(c.lands));
        EXPECT_EQ(prefs().getInt("stage"), c.stage);
    }
}

// At the last stage the clear form offers no next stage; the one before still does.
TEST_F(CampaignFlowTest, TheLastStageHidesTheNextControlAndABadStoredStageLandsOnTheMenu) {
    boot();
    for (int stage : {23, 24}) {
        prefs().setInt("stage", stage);
        open("game_mission");
        Game::counters(*engine).game_state = Game::kCleared;
        engine->runFrames(2);
        EXPECT_EQ(shown("Hunt/Canvas/GameClearForm/Card/Next"), stage == 23) << stage;
    }
    prefs().setInt("stage", 25);
    open("loading_tomission");
    ASSERT_TRUE(reach("game_mission"));
    engine->runFrames(1);
    EXPECT_EQ(engine->activeSceneName(), "main");
    EXPECT_TRUE(logged("hunting_ammo: stored stage 25 has no setup; back to the main menu"));
}

}  // namespace
