// The timed loading screens, on the real scenes.
#include <gtest/gtest.h>

#include "platform/prefs/prefs.h"
#include "support/test_engine.h"

namespace {

TEST(LoadingScreen, ResetsTheClockWaitsAndLoadsItsTarget) {
    testing_support::TempDir dir;
    testing_support::TestEngineOptions o;
    o.dataDir = dir.path();
    auto engine = testing_support::makeEngine(o);
    engine->time().setTimeScale(0);  // as a paused or finished hunt leaves it
    ASSERT_TRUE(engine->loadSceneNow("loading_tomain").ok());
    engine->runFrames(1);
    EXPECT_EQ(engine->time().timeScale(), 1);
    engine->runFrames(85);  // 1.42 s of game clock (the first frame still ran at scale 0)
    EXPECT_EQ(engine->activeSceneName(), "loading_tomain");
    engine->runFrames(10);
    EXPECT_EQ(engine->activeSceneName(), "main");
}

// The survival screen follows the map the player chose, not its scene data's target; a map
// number the flow never writes lands the player on the main menu.
TEST(LoadingScreen, SurvivalLeadsToTheChosenMap) {
    struct Case {
        int map;
        const char* scene;
    };
    for (Case c : {Case{0, "game_survival"}, Case{1, "SM2"}, Case{2, "SM3"}, Case{3, "main"}, Case{-1, "main"}}) {
        SCOPED_TRACE(c.map);
        testing_support::TempDir dir;
        testing_support::TestEngineOptions o;
        o.dataDir = dir.path();
        auto engine = testing_support::makeEngine(o);
        engine->prefs().setInt("SM", c.map);
        engine->time().setTimeScale(0);
        ASSERT_TRUE(engine->loadSceneNow("loading_tosurvival").ok());
        engine->runFrames(80);  // 1.3 s: still waiting
        EXPECT_EQ(engine->activeSceneName(), "loading_tosurvival");
        EXPECT_EQ(engine->time().timeScale(), 1);
        engine->runFrames(20);
        EXPECT_EQ(engine->activeSceneName(), c.scene);
    }
}

}  // namespace
