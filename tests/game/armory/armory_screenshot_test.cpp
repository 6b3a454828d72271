// The armory's screens, the free-gold scene and the menu's balance through the real window under
// a virtual X server, after the start scene as in the game: what a player sees at 1280 x 720 and
// in a phone-sized 960 x 540 window, on the first run's owned rifle and skin and on locked ones.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/render/texture.h"
#include "support/window_probe_run.h"

namespace {

using testing_support::mean;
using testing_support::Rgb;

bool goldish(Rgb c) { return c.r > 0.75f && c.g > 0.55f && c.g < 0.9f && c.b < 0.45f; }
bool reddish(Rgb c) { return c.r > 0.55f && c.g < 0.3f && c.b < 0.3f; }
bool woodish(Rgb c) { return c.r > c.g + 0.08f && c.g > c.b + 0.04f; }
// The mean round a point given in 1280 x 720 layout pixels; radius 0 is the one pixel (text).
Rgb at(const platform::Texture& t, int x, int y, float scale, int radius = 2) {
    int px = static_cast<int>(x * scale), py = static_cast<int>(y * scale);
    return mean(t, px - radius, px + radius + 1, py - radius, py + radius + 1);
}
// Whether some pixel of the box (1280 x 720 layout pixels) passes `test`.
bool anyIn(const platform::Texture& t, int x0, int x1, int y0, int y1, float scale, const std::function<bool(Rgb)>& test) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (test(at(t, x, y, scale, 0))) return true;
    return false;
}

struct Case {
    const char* scene;
    bool small;
    bool browse = false;  // moved on to the third rifle or skin, which the first run does not own
};

class ArmoryShot : public ::testing::TestWithParam<Case> {
protected:
    float scale() const { return GetParam().small ? 0.75f : 1.0f; }
    testing_support::ProbeShot shot() {
        return testing_support::probeScreenshot(GetParam().scene, 20,
                                                {.boot = true, .small = GetParam().small, .browse = GetParam().browse});
    }
};

TEST_P(ArmoryShot, TheScreenShowsItsModelControlsAndBalance) {
    auto s = shot();
    if (s.noDisplay) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing): the screen is not seen";
    ASSERT_TRUE(s.picture) << s.error;
    const platform::Texture& t = *s.picture;
    ASSERT_EQ(t.width(), GetParam().small ? 960 : 1280);
    const std::string scene = GetParam().scene;
    // The balance's digits are gold in the counter's right part, on every screen.
    EXPECT_TRUE(anyIn(t, 1180, 1250, 36, 72, scale(), goldish)) << "the gold counter";
    if (GetParam().browse) {
        bool rifle = scene == "weapon";
        EXPECT_TRUE(reddish(at(t, 300, rifle ? 170 : 620, scale()))) << "the lock sign";
        // Clear of the caption's letters: right of "BUY" on the rifle's, left of it on the skin's.
        EXPECT_TRUE(goldish(at(t, rifle ? 1000 : 880, rifle ? 630 : 442, scale()))) << "the buy control";
    } else if (scene == "weapon") {
        EXPECT_TRUE(anyIn(t, 100, 700, 250, 480, scale(), woodish)) << "the first rifle's wooden stock on the turntable";
        EXPECT_TRUE(goldish(at(t, 1030, 630, scale()))) << "the upgrade control of the owned first rifle";
        EXPECT_TRUE(anyIn(t, 1170, 1232, 235, 260, scale(), goldish)) << "the damage figure";
        EXPECT_FALSE(reddish(at(t, 300, 170, scale()))) << "no lock on an owned rifle";
    } else if (scene == "freegold") {
        EXPECT_TRUE(goldish(at(t, 340, 410, scale()))) << "the button that offers the video";
    } else if (scene == "main") {
        EXPECT_TRUE(anyIn(t, 990, 1030, 36, 72, scale(), goldish)) << "the counter's coin";
    } else if (scene == "char") {
        Rgb torso = at(t, 384, 300, scale()), sky = at(t, 150, 200, scale());
        EXPECT_GT(std::abs(torso.r - sky.r) + std::abs(torso.g - sky.g) + std::abs(torso.b - sky.b), 0.1f) << "the hunter";
        EXPECT_TRUE(anyIn(t, 1150, 1230, 265, 305, scale(), goldish)) << "the price";
    } else {
        Rgb openTab = at(t, 700, 146, scale());
        EXPECT_GT(openTab.g, 0.8f) << "tab 1 is open and green";
        EXPECT_LT(openTab.r, 0.3f);
        for (int x : {190, 490, 790, 1090}) EXPECT_TRUE(goldish(at(t, x, 500, scale()))) << "a gold pack at " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ArmoryShot,
                         ::testing::Values(Case{"weapon", false}, Case{"char", false}, Case{"shop", false},
                                           Case{"freegold", false}, Case{"main", false}, Case{"weapon", true},
                                           Case{"char", true}, Case{"shop", true}, Case{"freegold", true},
                                           Case{"main", true}, Case{"weapon", false, true}, Case{"char", true, true}),
                         [](const auto& info) {
                             return std::string(info.param.scene) + (info.param.small ? "_small" : "") +
                                    (info.param.browse ? "_locked" : "");
                         });

}  // namespace
