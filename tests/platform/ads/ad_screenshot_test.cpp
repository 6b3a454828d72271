// The ads as a player sees them, through the real window under a virtual X server: a banner
// at the bottom centre over a menu screen, and a rewarded video's card over everything.
#include <gtest/gtest.h>

#include "support/window_probe_run.h"

namespace {

using testing_support::mean;
using testing_support::Rgb;

bool dark(Rgb c) { return c.r < 0.2f && c.g < 0.2f && c.b < 0.2f; }

TEST(AdShot, TheBannerSitsAtTheBottomCentre) {
    auto shot = testing_support::probeScreenshot("ui_gallery", 8, {.banner = true});
    if (shot.noDisplay) GTEST_SKIP() << "no X server could be started: the banner is not seen";
    ASSERT_TRUE(shot.picture) << shot.error;
    const auto& t = *shot.picture;
    // 320 x 50 at the bottom centre of 1280 x 720: x 480..800, y 670..720; its top edge amber.
    EXPECT_TRUE(dark(mean(t, 490, 520, 700, 715)));
    Rgb edge = mean(t, 500, 780, 670, 672);
    EXPECT_GT(edge.r, 0.7f);
    EXPECT_GT(edge.r, edge.b + 0.4f);
    EXPECT_FALSE(dark(mean(t, 100, 300, 690, 715))) << "beside the banner the menu shows";
}

TEST(AdShot, ARewardedVideoCoversTheScreenWithItsCountdownAndClose) {
    auto shot = testing_support::probeScreenshot("ui_gallery", 8, {.video = true});
    if (shot.noDisplay) GTEST_SKIP() << "no X server could be started: the video is not seen";
    ASSERT_TRUE(shot.picture) << shot.error;
    const auto& t = *shot.picture;
    EXPECT_TRUE(dark(mean(t, 0, 100, 0, 100)));
    EXPECT_TRUE(dark(mean(t, 1180, 1280, 620, 720)));
    // The progress bar's track across 10%..90% of the width at 74% of the height.
    Rgb track = mean(t, 140, 1130, 534, 541);
    EXPECT_GT(track.r, 0.2f);
    // The close button, top right, light.
    Rgb close = mean(t, 1200, 1260, 24, 80);
    EXPECT_GT(close.r, 0.6f);
}

}  // namespace
