// The timed loading screens, on the real scenes.
#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace {

TEST(LoadingScreen, ResetsTheClockWaitsAndLoadsItsTarget) {
    testing_support::TempDir dir;
    testing_support::TestEngineOptions o;
    o.dataDir = dir.path();
    auto engine = testing_support::makeEngine(o);
    engine->time().timeScale = 0;  // as a paused or finished hunt leaves it
    ASSERT_TRUE(engine->loadSceneNow("loading_tomain").ok());
    engine->runFrames(1);
    EXPECT_EQ(engine->time().timeScale, 1);
    engine->runFrames(85);  // 1.42 s of game clock (the first frame still ran at scale 0)
    EXPECT_EQ(engine->activeSceneName(), "loading_tomain");
    engine->runFrames(10);
    EXPECT_EQ(engine->activeSceneName(), "main");
}

}  // namespace
