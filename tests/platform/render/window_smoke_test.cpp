// The real window under a virtual X server: the showcase scene drawn by Mesa's software GL,
// screenshotted, and the picture checked where the sky and the terrain must be.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/texture.h"
#include "support/window_probe_run.h"
#include "tests/platform/render/window_probe_overlay.h"

namespace {

using testing_support::mean;
using testing_support::Rgb;

// Desktop GL 3.3 core and the phones' GLES 3.0: the same shaders must compile and draw on both.
class WindowSmoke : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowSmoke, TheShowcaseShowsSkyAboveAndTerrainBelow) {
    auto shot = testing_support::probeScreenshot("showcase", 8, {.gles = std::string(GetParam()) == "gles"});
    if (shot.noDisplay) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing): the window is not tested";
    ASSERT_TRUE(shot.picture) << shot.error;
    const platform::Texture& t = *shot.picture;
    ASSERT_EQ(t.width(), 1280);
    ASSERT_EQ(t.height(), 720);

    Rgb all = mean(t, 0, t.width(), 0, t.height());
    float spread = 0;
    for (int y = 0; y < t.height(); y += 16)
        for (int x0 = 0; x0 < t.width(); x0 += 16) {
            platform::Color c = t.pixel(x0, y);
            spread += std::abs(c.r - all.r) + std::abs(c.g - all.g) + std::abs(c.b - all.b);
        }
    EXPECT_GT(spread / ((t.height() / 16) * (t.width() / 16)), 0.05f) << "the picture is flat: nothing was drawn";

    // Sky: the top rows left of the overhead camera's inset are blue, blue above red.
    Rgb sky = mean(t, 0, 800, 0, 40);
    EXPECT_GT(sky.b, 0.55f);
    EXPECT_GT(sky.b, sky.r + 0.15f);
    // Terrain: the bottom rows are the ground's greens and browns: green over blue, darker than the sky.
    Rgb ground = mean(t, 0, t.width(), t.height() - 40, t.height());
    EXPECT_GT(ground.g, ground.b + 0.05f);
    EXPECT_LT(ground.b, sky.b - 0.2f);
}

// The box stands behind the camera (left out of its draws) until the camera turns to it: it
// must then fill the middle of the picture.
TEST_P(WindowSmoke, AnObjectCulledBehindTheCameraIsDrawnOnceItComesIntoView) {
    auto shot = testing_support::probeScreenshot("showcase", 6, {.gles = std::string(GetParam()) == "gles", .turn = true});
    if (shot.noDisplay) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing): the window is not tested";
    ASSERT_TRUE(shot.picture) << shot.error;
    const platform::Texture& t = *shot.picture;
    Rgb middle = mean(t, t.width() / 2 - 40, t.width() / 2 + 40, t.height() / 2 - 40, t.height() / 2 + 40);
    EXPECT_NEAR(middle.r, probe_overlay::kTurnColor.r, 0.05f);
    EXPECT_NEAR(middle.g, probe_overlay::kTurnColor.g, 0.05f);
    EXPECT_NEAR(middle.b, probe_overlay::kTurnColor.b, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Contexts, WindowSmoke, ::testing::Values("core", "gles"));

}  // namespace
