// A mission hunt's set-up and clear, on a small mission scene with stand-in maps and layouts
// (tests/game/hunt/data): which map and layout each stage places, its ammunition and target,
// the clear 3 s of game clock after the target, and the last stage's hidden next control.
#include <gtest/gtest.h>

#include "game/hunt/hunt.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

class MissionTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.assetDir = testing_support::testData("game/hunt");
        o.dataDir = dir.path();
        engine = testing_support::makeEngine(o);
    }
    // The mission scene for `stage`, first activation done.
    void play(int stage) {
        // The stage has to be stored before the load, since this preference is the only way a test
        // tells the scene which stage to play.
        engine->prefs().setInt("stage", stage);
        ASSERT_TRUE(engine->loadSceneNow("mission").ok());
        engine->runFrames(1);
    }
    hunting_ammo& mission() { return *engine->world().findComponent<hunting_ammo>(); }
    // Exactly one live root counts, so a map placed twice fails an expectation of true just as a
    // missing one does.
    bool placed(const std::string& root) { return testing_support::liveRootsNamed(*engine, root) == 1; }
    std::string targetLabel() { return engine->world().find("Canvas/Target")->getComponent<Label>()->text; }

    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
};

TEST_F(MissionTest, StageZeroPlaysTheFirstMapWithFiveRoundsAndNoLayout) {
    play(0);
    EXPECT_TRUE(placed("MapSM1"));
    for (int n = 1; n <= 24; ++n) EXPECT_FALSE(placed("Layout" + std::to_string(n)));
    EXPECT_EQ(targetLabel(), "3");
    EXPECT_EQ(Game::counters(*engine).ammo, 5);  // whatever the rifle carries
}

TEST_F(MissionTest, EachStagePlacesItsMapByRangeItsOwnLayoutAndItsRow) {
    struct Case { int stage; const char* map; int target, ammo; };
    // The stages sit at both ends of each map's range, where an off-by-one would show: 1 and 8, 9
    // and 16, 17 and 24. Stage 13 checks the middle.
    const Case cases[] = {{1, "MapSM1", 3, 10}, {8, "MapSM1", 5, 14}, {9, "MapSM2", 6, 20},
                          {13, "MapSM2", 10, 26}, {16, "MapSM2", 6, 26}, {17, "MapSM3", 10, 22}, {24, "MapSM3", 11, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        play(c.stage);
        EXPECT_TRUE(placed(c.map));
        EXPECT_TRUE(placed("Layout" + std::to_string(c.stage)));
        EXPECT_EQ(engine->world().find("Layout" + std::to_string(c.stage))->transform().position().x, c.stage);
        // The neighbour checked is the stage before, except for stage 1, which has no Layout0 and
        // looks for Layout2. At stage 9 that is Layout8, which also shows that the previous case's
        // layout went with its scene.
        EXPECT_EQ(testing_support::liveRootsNamed(*engine, "Layout" + std::to_string(c.stage == 1 ? 2 : c.stage - 1)), 0);
        EXPECT_EQ(mission().killTarget(), c.target);
        EXPECT_EQ(Game::counters(*engine).ammo, c.ammo);
    }
}

TEST_F(MissionTest, TheTableIsTheWholeCampaign) {
    // Both arrays are indexed by stage. Targets do not simply rise: stage 7 asks for 7 kills,
    // stage 8 for 5.
    const int targets[] = {3, 3, 4, 4, 5, 6, 7, 7, 5, 6, 7, 7, 8, 10, 6, 6, 6, 10, 10, 11, 11, 10, 10, 10, 11};
    const int ammo[] = {5, 10, 10, 10, 10, 10, 12, 12, 14, 20, 20, 20, 24, 26, 26, 26, 26, 22, 23, 24, 25, 26, 28, 30, 35};
    for (int s = 0; s < 25; ++s) {
        ASSERT_NE(hunting_ammo::stage(s), nullptr);
        EXPECT_EQ(hunting_ammo::stage(s)->killTarget, targets[s]) << s;
        EXPECT_EQ(hunting_ammo::stage(s)->ammunition, ammo[s]) << s;
        EXPECT_STREQ(hunting_ammo::stage(s)->map, hunting_ammo::mapFor(s)) << s;
    }
    // 25 is the first index past the table, and both lookups answer it with null.
    EXPECT_EQ(hunting_ammo::stage(25), nullptr);
    EXPECT_EQ(hunting_ammo::mapFor(25), nullptr);
}

TEST_F(MissionTest, AStageWithoutASetupGoesBackToTheMenuWithOneLine) {
    play(30);
    EXPECT_FALSE(placed("MapSM1") || placed("MapSM2") || placed("MapSM3"));
    EXPECT_TRUE(engine->log().contains("hunting_ammo: stored stage 30 has no setup; back to the main menu"));
    EXPECT_EQ(engine->activeSceneName(), "main");
    // A negative stage takes the same way back as one past the end.
    play(-2);
    EXPECT_EQ(engine->activeSceneName(), "main");
}

TEST_F(MissionTest, TheHuntClearsThreeSecondsOfGameClockAfterTheTargetOnce) {
    play(2);
    // Stage 2's target is 4, so this count just reaches it.
    Game::counters(*engine).killed_mon = 4;
    engine->runFrames(1);
    EXPECT_TRUE(mission().clearStarted());
    Game::counters(*engine).killed_mon = 6;  // more kills during the wait start nothing new
    testing_support::runGameSeconds(*engine, 2.9);
    EXPECT_EQ(Game::counters(*engine).game_state, Game::kPlaying);
    engine->runFrames(12);  // 0.2 s: the clear holds the clock, so frames, not game seconds
    EXPECT_EQ(Game::counters(*engine).game_state, Game::kCleared);
    // No routine is left waiting, so the later kills queued no second clear.
    EXPECT_EQ(engine->routines().count(), 0u);
    EXPECT_GE(engine->prefs().getInt("clear_stage"), 2);
}

TEST_F(MissionTest, APausedHuntHoldsTheClearAndAGameOverStopsItForGood) {
    play(1);
    Game::counters(*engine).killed_mon = 3;
    engine->runFrames(1);
    Game::counters(*engine).game_state = Game::kPaused;
    // Five seconds of frames outlast the 3 s wait, yet the paused game must not turn into a
    // cleared one.
    engine->runFrames(60 * 5);
    EXPECT_EQ(Game::counters(*engine).game_state, Game::kPaused);
    Game::counters(*engine).game_state = Game::kGameOver;
    // About 6.7 s of frames, in which the pending clear must not overwrite the game over.
    engine->runFrames(400);
    EXPECT_EQ(Game::counters(*engine).game_state, Game::kGameOver);
}

TEST_F(MissionTest, OnlyTheLastStageHidesTheNextStageControlWhenCleared) {
    for (int stage : {23, 24}) {
        SCOPED_TRACE(stage);
        play(stage);
        Game::counters(*engine).killed_mon = mission().killTarget();
        testing_support::runGameSeconds(*engine, 3.0);
        engine->runFrames(12);
        ASSERT_EQ(Game::counters(*engine).game_state, Game::kCleared);
        engine->runFrames(1);
        auto* next = engine->world().find("Canvas/Clear")->transform().find("Next");
        // activeSelf reads the control's own flag, whatever its parents' state. Stage 23 is the
        // contrast that keeps it.
        EXPECT_EQ(next->gameObject().activeSelf(), stage == 23);
    }
}

}  // namespace
