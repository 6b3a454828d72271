// The UI gallery through the real window under a virtual X server: the retained UI drawn over
// the (empty) scene by the GL backend, its labels as rasterised glyphs, checked in the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/texture.h"
#include "support/window_probe_run.h"
#include "tests/platform/render/window_probe_overlay.h"

namespace {

using platform::Color;
using platform::Texture;
using testing_support::count;
using testing_support::mean;
using testing_support::Rgb;

float luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

bool near(Rgb a, Rgb b, float tolerance) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

// The gallery's background sprite, #2d3b2f.
constexpr Rgb kBackground{0x2d / 255.0f, 0x3b / 255.0f, 0x2f / 255.0f};

class GalleryShot : public ::testing::TestWithParam<const char*> {};

TEST_P(GalleryShot, LabelsButtonsAndBarsAreWhereTheSceneSays) {
    auto shot = testing_support::probeScreenshot("ui_gallery", 4, {.gles = std::string(GetParam()) == "gles", .overlay = true});
    if (shot.noDisplay) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing): the UI is not tested";
    ASSERT_TRUE(shot.picture) << shot.error;
    const Texture& t = *shot.picture;
    ASSERT_EQ(t.width(), 1280);
    ASSERT_EQ(t.height(), 720);

    // Not blank: the empty stretch between the widgets is the background sprite's colour.
    Rgb empty = mean(t, 420, 1200, 420, 580);
    EXPECT_TRUE(near(empty, kBackground, 0.03f)) << empty.r << " " << empty.g << " " << empty.b;

    // The title, white on the background across the top: both text and background pixels.
    auto bright = [](Color c) { return luminance(c) > 0.85f; };
    auto background = [](Color c) { return near({c.r, c.g, c.b}, kBackground, 0.03f); };
    EXPECT_GT(count(t, 190, 1090, 24, 84, bright), 1500) << "the title's glyphs";
    EXPECT_GT(count(t, 190, 1090, 24, 84, background), 10000);

    // The panel's label, dark on the light panel at the panel's top-left.
    auto dark = [](Color c) { return luminance(c) < 0.25f; };
    auto light = [](Color c) { return luminance(c) > 0.7f; };
    EXPECT_GT(count(t, 56, 300, 136, 215, dark), 800) << "the panel label's glyphs";
    EXPECT_GT(count(t, 56, 300, 136, 215, light), 8000);

    // The first message button: light grey (#e8e8e8 over its image) beside a dark caption.
    Rgb button = mean(t, 106, 124, 622, 640);
    EXPECT_GT(button.r, 0.7f);
    EXPECT_TRUE(near(button, {button.r, button.r, button.r}, 0.02f)) << "grey, as the scene tints it";
    EXPECT_GT(count(t, 130, 270, 636, 662, dark), 150) << "its caption's glyphs";

    // The progress bar's fill, #5fbf4a, left of its value, and the empty track right of it.
    Rgb fill = mean(t, 750, 1000, 145, 165);
    EXPECT_TRUE(near(fill, {0x5f / 255.0f, 0xbf / 255.0f, 0x4a / 255.0f}, 0.05f)) << fill.r << " " << fill.g << " " << fill.b;
    EXPECT_FALSE(near(mean(t, 1030, 1150, 145, 165), fill, 0.1f));

    // The overlay on top: a texture made in code, found by its name, over its whole rectangle,
    // and a label whose wrapped lines stop at its box.
    const platform::Rect m = probe_overlay::kMark;
    Rgb mark = mean(t, int(m.x) + 2, int(m.right()) - 2, int(m.y) + 2, int(m.bottom()) - 2);
    EXPECT_TRUE(near(mark, {1, 0, 1}, 0.02f)) << mark.r << " " << mark.g << " " << mark.b;
    EXPECT_TRUE(near(mean(t, int(m.right()) + 2, int(m.right()) + 20, int(m.y), int(m.bottom())), kBackground, 0.03f));
    const platform::Rect l = probe_overlay::kLabel;
    EXPECT_GT(count(t, int(l.x), int(l.right()), int(l.y), int(l.bottom()), bright), 20) << "the label's first line";
    EXPECT_EQ(count(t, int(l.x), int(l.right()) + 40, int(l.bottom()), int(l.bottom()) + 40, bright), 0)
        << "the wrapped lines below the box are clipped";
}

INSTANTIATE_TEST_SUITE_P(Contexts, GalleryShot, ::testing::Values("core", "gles"));

}  // namespace
