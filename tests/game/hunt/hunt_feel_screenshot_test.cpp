// The hit marker and the clear form's results card through the real window under a virtual X
// server: the body's white marker round the crosshair, and at a phone's 960 x 540 the card's
// title, its tallies and the plot's head-shot points.
#include <gtest/gtest.h>

#include "platform/render/texture.h"
#include "support/window_probe_run.h"

namespace {

using platform::Color;
using platform::Texture;
using testing_support::count;

bool white(Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }
bool headRed(Color c) { return c.r > 0.9f && c.g < 0.45f && c.b < 0.35f; }

// The crosshair's own arms lie under the marker's ticks: the marker is what the hit adds.
TEST(HuntFeelShot, ABodyHitDrawsTheWhiteMarkerRoundTheCrosshair) {
    auto plain = testing_support::probeScreenshot("range", 8, {});
    auto shot = testing_support::probeScreenshot("range", 8, {.bodyhit = true});
    if (shot.noDisplay) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing): the marker is not seen";
    ASSERT_TRUE(shot.picture) << shot.error;
    ASSERT_TRUE(plain.picture) << plain.error;
    const Texture& t = *shot.picture;
    const Texture& before = *plain.picture;
    // Its ticks, 20 pixels out from the middle (640, 360) of a 1280 x 720 screen, 16 by 4.
    const int ticks[][4] = {{612, 628, 358, 362}, {652, 668, 358, 362}, {638, 642, 332, 348}, {638, 642, 372, 388}};
    for (const auto& k : ticks) {
        SCOPED_TRACE(std::to_string(k[0]) + "," + std::to_string(k[2]));
        EXPECT_GT(count(t, k[0], k[1], k[2], k[3], white), count(before, k[0], k[1], k[2], k[3], white) + 20);
    }
    EXPECT_EQ(count(t, 600, 680, 320, 400, headRed), 0) << "not the head's marker";
}

TEST(HuntFeelShot, TheClearCardShowsItsTalliesAndPlotAtAPhonesSize) {
    auto shot = testing_support::probeScreenshot("game_mission", 8, {.small = true, .cleared = true});
    if (shot.noDisplay) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing): the card is not seen";
    ASSERT_TRUE(shot.picture) << shot.error;
    const Texture& t = *shot.picture;
    ASSERT_EQ(t.width(), 960);
    auto gold = [](Color c) { return c.r > 0.9f && c.g > 0.75f && c.b < 0.45f; };
    EXPECT_GT(count(t, 330, 630, 40, 110, gold), 400) << "STAGE CLEAR";
    EXPECT_GT(count(t, 120, 470, 140, 330, white), 300) << "the tallies";
    // The plot's area, three quarters of its 1280 x 720 place: four head shots in their colour.
    EXPECT_GT(count(t, 540, 840, 160, 340, headRed), 4 * 40) << "the head shots' points";
}

}  // namespace
