// The range through the real window under a virtual X server: the rifle's crosshair in the
// middle of the screen with the scope down, and the scope overlay (a black field round one
// clear lens, with a black reticle) once the HUD's zoom has raised it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/texture.h"
#include "support/window_probe_run.h"

namespace {

using platform::Color;
using platform::Texture;
using testing_support::mean;
using testing_support::Rgb;

float luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
float luminance(Rgb c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
bool black(Rgb c) { return c.r < 0.02f && c.g < 0.02f && c.b < 0.02f; }

// Shots are 1280 x 720; the screen's middle is between pixels 639/640 and 359/360.
constexpr int kCx = 640, kCy = 360;

testing_support::ProbeShot shoot(bool zoom) {
    // The scope is drawn from the frame after the zoom, whatever the field of view has reached.
    return testing_support::probeScreenshot("range", 6, {.zoom = zoom});
}

TEST(RangeShot, TheCrosshairMarksTheMiddleOfTheUnzoomedView) {
    auto shot = shoot(false);
    if (shot.noDisplay) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing): the range is not seen";
    ASSERT_TRUE(shot.picture) << shot.error;
    const Texture& t = *shot.picture;
    ASSERT_EQ(t.width(), 1280);
    ASSERT_EQ(t.height(), 720);
    // The four arms are near white over the scene; the open centre and the pixels beside the
    // arms show the scene itself, darker.
    const int arms[][2] = {{-20, -1}, {20, -1}, {-1, -20}, {-1, 20}};
    for (const auto& a : arms) {
        SCOPED_TRACE(std::to_string(a[0]) + "," + std::to_string(a[1]));
        float arm = luminance(t.pixel(kCx + a[0], kCy + a[1]));
        EXPECT_GT(arm, 0.8f);
        float beside = luminance(t.pixel(kCx + a[0] + (a[0] == -1 ? 6 : 0), kCy + a[1] + (a[1] == -1 ? 6 : 0)));
        EXPECT_LT(beside, arm - 0.05f);
    }
    EXPECT_LT(luminance(t.pixel(kCx + 3, kCy + 3)), 0.8f) << "the centre is open";
    // No scope: the screen's corners show the range, not a black field.
    EXPECT_FALSE(black(mean(t, 0, 40, 300, 340)));
    EXPECT_FALSE(black(mean(t, 1240, 1280, 300, 340)));
}

TEST(RangeShot, TheRaisedScopeIsABlackFieldRoundARoundLens) {
    auto shot = shoot(true);
    if (shot.noDisplay) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing): the scope is not seen";
    ASSERT_TRUE(shot.picture) << shot.error;
    const Texture& t = *shot.picture;
    ASSERT_EQ(t.width(), 1280);
    // The lens is about 0.27 of the overlay's side (1.8 screen heights): some 350 pixels round.
    // Inside it, off the hairs, the range shows; beyond it, at the same distance along the
    // axis as along the diagonal, all is black.
    const int lensInside = 230, lensOutside = 420;
    for (int dx : {-1, 1})
        for (int dy : {-1, 1}) {
            SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
            const int d = static_cast<int>(lensInside / std::sqrt(2.0f));
            EXPECT_FALSE(black(mean(t, kCx + dx * d - 4, kCx + dx * d + 4, kCy + dy * d - 4, kCy + dy * d + 4)));
        }
    EXPECT_FALSE(black(mean(t, kCx + lensInside - 8, kCx + lensInside, kCy + 40, kCy + 48)));
    EXPECT_TRUE(black(mean(t, kCx + lensOutside, kCx + lensOutside + 8, kCy + 40, kCy + 48)));
    EXPECT_TRUE(black(mean(t, kCx - lensOutside - 8, kCx - lensOutside, kCy + 40, kCy + 48)));  // under the HUD's counters
    for (auto [x, y] : {std::pair{0, 0}, {1272, 0}, {0, 712}, {1272, 712}})
        EXPECT_TRUE(black(mean(t, x, x + 8, y, y + 8))) << x << "," << y;
    // The reticle: black hairs through the middle of the lens.
    EXPECT_LT(luminance(mean(t, kCx - 1, kCx + 1, kCy + 100, kCy + 140)), 0.05f);
    EXPECT_LT(luminance(mean(t, kCx + 100, kCx + 140, kCy - 1, kCy + 1)), 0.05f);
}

// The range's terrain behind the stand is out of the first frames' view, so the chunks there
// are left out; once the view turns round to face that way, they must be drawn again.
TEST(RangeShot, TheGroundBehindTheStandIsThereOnceTheViewTurnsToIt) {
    auto shot = testing_support::probeScreenshot("range", 8, {.turn = true});
    if (shot.noDisplay) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing): the range is not seen";
    ASSERT_TRUE(shot.picture) << shot.error;
    const Texture& t = *shot.picture;
    // Level, the horizon is the middle row; some 25 to 100 m behind the stand, the ground's far
    // edge shows just below it.
    Rgb farGround = mean(t, 0, t.width(), kCy + 25, kCy + 65);
    EXPECT_GT(farGround.g, farGround.b + 0.15f) << "the rows below the horizon are the range's ground, not the sky";
}

}  // namespace
