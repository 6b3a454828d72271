// The mission hunt through the real window under a virtual X server, on the stored default
// stage 0 (no layout): the first map, the counters and, under them, the stage's kill target.
#include <gtest/gtest.h>

#include "platform/render/texture.h"
#include "support/window_probe_run.h"

namespace {

using platform::Color;
using platform::Texture;
using testing_support::count;
using testing_support::mean;

TEST(MissionShot, StageZeroShowsTheFirstMapAndItsKillTargetUnderTheCounters) {
    auto shot = testing_support::probeScreenshot("game_mission", 6, {});
    if (shot.noDisplay) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing): the hunt is not looked at";
    ASSERT_TRUE(shot.picture) << shot.error;
    const Texture& t = *shot.picture;
    // The caption's pale blue, #99d9ff, in its row below the gold.
    auto pale = [](Color c) { return c.b > 0.85f && c.g > 0.7f && c.r > 0.45f && c.r < 0.8f; };
    EXPECT_GT(count(t, 20, 140, 352, 392, pale), 300) << "the TARGET caption";
    EXPECT_GT(count(t, 150, 200, 352, 392, [](Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }), 60)
        << "the target's figure";
    // The meadow: sky above the horizon, grass below it.
    auto sky = mean(t, 500, 800, 40, 120);
    EXPECT_GT(sky.b, sky.r) << "the sky";
    auto grass = mean(t, 400, 600, 440, 500);
    EXPECT_GT(grass.g, grass.r) << "the meadow";
    EXPECT_GT(grass.g, grass.b);
}

}  // namespace
