// The first-hunt guide played as a new player plays it, headless, in the survival hunt: each
// step's panel shows alone, worded for the way the player is playing, until the player has done
// it through the real controls (the mouse and Left Shift through the desktop controls, the
// finger through the HUD's buttons); the last step done, the guide is remembered and the next
// hunt starts without it, until the options ask for it again.
#include <gtest/gtest.h>

#include "game/hunt/hunt.h"
#include "game/menu/menu.h"
#include "game/quarry/quarry.h"
#include "game/weapon/weapon.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "support/hunt_driver.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

const char* const kPanels[] = {"Look", "Scope", "Breath", "Fire"};

class HuntGuideTest : public ::testing::Test, protected testing_support::GameStart {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.renderer = true;
        ASSERT_NO_FATAL_FAILURE(start(o));
    }
    // Loads the survival hunt with no monsters coming, so nothing ends it under the guide.
    void enterHunt() {
        ASSERT_TRUE(engine->loadSceneNow("game_survival").ok());
        engine->runFrames(1);
        for (Monmaker* maker : engine->world().findComponents<Monmaker>()) engine->remove(maker->gameObject());
        engine->runFrames(2);
        ASSERT_NE(guide(), nullptr);
    }
    HuntGuide* guide() { return engine->world().findComponent<HuntGuide>(); }
    GameObject* panel(int step) {
        return &engine->world().find("Canvas")->transform().find(std::string("Guide/") + kPanels[step])->gameObject();
    }
    std::string hint(int step) { return panel(step)->transform().find("Hint")->gameObject().getComponent<Label>()->text; }
    // Only the panel of `step` is on show (none for -1).
    void expectShown(int step) {
        for (int i = 0; i < HuntGuide::kSteps; ++i) EXPECT_EQ(panel(i)->activeInHierarchy(), i == step) << kPanels[i];
    }
    void expectStepAfter(int step, const std::function<void()>& act) {
        SCOPED_TRACE(step < HuntGuide::kSteps ? kPanels[step] : "done");
        act();
        ASSERT_TRUE(runUntil([&] { return guide()->step() != step - 1; }, 120)) << "the step was not taken as done";
        EXPECT_EQ(guide()->step(), step < HuntGuide::kSteps ? step : -1);
        expectShown(step < HuntGuide::kSteps ? step : -1);
    }
    // Presses the widget at `path` under "Canvas" with finger 8 and keeps it down.
    Vec2 fingerOn(const std::string& path) {
        ui->refresh();
        Vec2 c = engine->world().find("Canvas")->transform().find(path)->gameObject().getComponent<UiVisual>()->placedRect().center();
        Vec2 at{c.x, static_cast<float>(input->screenHeight()) - c.y};
        input->injectTouch(8, TouchPhase::Began, at);
        return at;
    }
};

TEST_F(HuntGuideTest, AMousePlayerTakesTheFourStepsInTurnAndTheNextHuntHasNoGuide) {
    ASSERT_FALSE(engine->prefs().hasKey("clear_stage"));
    ASSERT_NO_FATAL_FAILURE(enterHunt());
    EXPECT_EQ(guide()->step(), HuntGuide::kLook);
    expectShown(HuntGuide::kLook);
    EXPECT_EQ(hint(HuntGuide::kLook), "Move the mouse to look over the field");

    // A turn too small to count leaves the step on show.
    input->injectMouseMotion({2, 0});
    engine->runFrames(3);
    EXPECT_EQ(guide()->step(), HuntGuide::kLook);

    expectStepAfter(HuntGuide::kScope, [&] {
        for (int i = 0; i < 40; ++i) {
            input->injectMouseMotion({25, 0});
            engine->runFrames(1);
        }
    });
    EXPECT_EQ(hint(HuntGuide::kScope), "Right-click to raise the scope");
    expectStepAfter(HuntGuide::kBreath, [&] {
        input->injectMouseButton(MouseButton::Right, true);
        engine->runFrames(1);
        input->injectMouseButton(MouseButton::Right, false);
    });
    expectStepAfter(HuntGuide::kFire, [&] { input->injectKey(Key::LeftShift, true); });
    const int ammo = Game::counters(*engine).ammo;
    expectStepAfter(HuntGuide::kSteps, [&] {
        input->injectMouseButton(MouseButton::Left, true);
        engine->runFrames(1);
        input->injectMouseButton(MouseButton::Left, false);
    });
    EXPECT_EQ(Game::counters(*engine).ammo, ammo - 1);
    EXPECT_EQ(engine->prefs().getInt(settings::kHuntGuide), 1);

    ASSERT_NO_FATAL_FAILURE(enterHunt());
    EXPECT_EQ(guide()->step(), -1);
    expectShown(-1);
}

TEST_F(HuntGuideTest, AFingerIsToldOfTheHudButtonsAndTakesTheStepsThroughThem) {
    ASSERT_NO_FATAL_FAILURE(enterHunt());
    // A drag on the right half of the screen: the look, and the words become a finger's.
    const float w = static_cast<float>(input->screenWidth()), h = static_cast<float>(input->screenHeight());
    expectStepAfter(HuntGuide::kScope, [&] {
        input->injectTouch(3, TouchPhase::Began, {w * 0.6f, h * 0.5f});
        for (int i = 1; i <= 30; ++i) {
            engine->runFrames(1);
            input->injectTouch(3, TouchPhase::Moved, {w * 0.6f + i * 12.0f, h * 0.5f});
        }
        engine->runFrames(1);
        input->injectTouch(3, TouchPhase::Ended, {w * 0.6f + 360, h * 0.5f});
    });
    engine->runFrames(1);
    EXPECT_EQ(hint(HuntGuide::kScope), "Tap SCOPE to raise the scope");
    expectStepAfter(HuntGuide::kBreath, [&] { testing_support::tapWidget(*engine, "Hud/Zoom"); });
    EXPECT_EQ(hint(HuntGuide::kBreath), "Hold BREATH to hold your breath: the sway calms");
    Vec2 breathAt;
    expectStepAfter(HuntGuide::kFire, [&] { breathAt = fingerOn("Hud/Breath"); });
    expectStepAfter(HuntGuide::kSteps, [&] { testing_support::tapWidget(*engine, "Hud/Shoot"); });
    // Letting the breath button go lets the breath go.
    input->injectTouch(8, TouchPhase::Ended, breathAt);
    testing_support::runGameSeconds(*engine, 1.0);
    EXPECT_GT(engine->world().find("Player")->getComponent<MouseLooking>()->breath(), 0.9f);
}

TEST_F(HuntGuideTest, TheGuideStepsAsideWhilePausedAndComesBackOnlyWhenTheOptionsAskForIt) {
    ASSERT_NO_FATAL_FAILURE(enterHunt());
    Game::counters(*engine).game_state = Game::kPaused;
    engine->runFrames(2);
    expectShown(-1);
    Game::counters(*engine).game_state = Game::kPlaying;
    engine->runFrames(2);
    expectShown(HuntGuide::kLook);

    // A player who has cleared a stage gets no guide ...
    engine->prefs().setInt("clear_stage", 0);
    ASSERT_NO_FATAL_FAILURE(enterHunt());
    EXPECT_EQ(guide()->step(), -1);
    // ... until the options' button asks for it at the next hunt.
    ASSERT_TRUE(engine->loadSceneNow("main").ok());
    engine->runFrames(2);
    testing_support::tapWidget(*engine, "Normal/Options");
    auto& caption = *engine->world().find("Canvas")->transform().find("Options/HuntGuide/Caption")->gameObject().getComponent<Label>();
    EXPECT_EQ(caption.text, "Show the hunt guide");
    testing_support::tapWidget(*engine, "Options/HuntGuide");
    EXPECT_EQ(caption.text, "Hunt guide: next hunt");
    EXPECT_EQ(engine->prefs().getInt(settings::kHuntGuide), 0);
    ASSERT_NO_FATAL_FAILURE(enterHunt());
    EXPECT_EQ(guide()->step(), HuntGuide::kLook);
    expectShown(HuntGuide::kLook);
}

}  // namespace
