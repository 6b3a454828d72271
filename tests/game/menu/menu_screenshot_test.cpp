// The main menu and the stage selection through the real window under a virtual X server, as
// a player first sees them: checked in the picture.
#include <gtest/gtest.h>

#include "platform/render/texture.h"
#include "support/window_probe_run.h"

namespace {

using platform::Color;
using platform::Texture;
using testing_support::count;
using testing_support::mean;

float luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The titles' gold, #f0c850.
bool gold(Color c) { return c.r > 0.8f && c.g > 0.65f && c.b < 0.45f; }
bool dark(Color c) { return luminance(c) < 0.12f; }

std::shared_ptr<Texture> shoot(const std::string& scene, testing_support::ProbeFlags flags = {}) {
    auto shot = testing_support::probeScreenshot(scene, 6, flags);
    if (shot.noDisplay) return nullptr;
    EXPECT_TRUE(shot.picture) << shot.error;
    return shot.picture;
}

TEST(MenuShot, TheMainMenuShowsItsTitleButtonsAndTheRifleOnItsStand) {
    auto t = shoot("main");
    if (!t) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing): the menu is not looked at";
    ASSERT_EQ(t->width(), 1280);
    EXPECT_GT(count(*t, 48, 450, 40, 105, gold), 1500) << "the title's glyphs";
    auto missions = mean(*t, 70, 110, 128, 140);
    EXPECT_GT(missions.r, 0.75f) << "the Missions button";
    EXPECT_GT(count(*t, 150, 300, 140, 165, dark), 150) << "its caption";
    // The chosen rifle lies on the stand in the middle of the screen, dark steel over the room.
    EXPECT_GT(count(*t, 520, 780, 280, 330, dark), 300) << "the rifle on its stand";
    auto floor = mean(*t, 1000, 1200, 600, 700);
    EXPECT_LT(floor.r, 0.35f) << "the room is dimly lit behind the menu";
}

TEST(MenuShot, TheStageSelectionOffersTheFirstStageAndShowsTheOthersLocked) {
    auto t = shoot("stage_select");
    if (!t) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing): the menu is not looked at";
    EXPECT_GT(count(*t, 400, 880, 45, 95, gold), 800) << "the chapter title";
    // Four to a row: stage 1's button at 175..385 x 250..340, stage 2's slot beside it.
    EXPECT_GT(mean(*t, 260, 300, 257, 270).r, 0.75f) << "stage 1's button";
    auto locked = mean(*t, 500, 540, 257, 270);
    EXPECT_LT(luminance({locked.r, locked.g, locked.b}), 0.3f) << "stage 2's locked slot";
    EXPECT_GT(mean(*t, 75, 95, 310, 330).r, 0.75f) << "the chapter arrows";
}

TEST(MenuShot, TheButtonAGamepadFocusesIsRingedInGold) {
    auto t = shoot("main", {.navigate = true});
    if (!t) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing): the menu is not looked at";
    // The Missions button (60..380 x 120..180) gets the ring just outside its edges; Survival does not.
    EXPECT_GT(count(*t, 60, 380, 114, 120, gold), 1200) << "the ring above Missions";
    EXPECT_GT(count(*t, 54, 60, 120, 180, gold), 200) << "the ring left of Missions";
    EXPECT_EQ(count(*t, 60, 380, 186, 192, gold), 0) << "no ring above Survival";
}

}  // namespace
