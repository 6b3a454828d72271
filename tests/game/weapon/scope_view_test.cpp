// The scope's picture is the view camera zoomed: with the scope up it draws neither the rifle's
// own models nor a muzzle flash, which sit right before the lens and would fill it. Played on
// the range with the HUD's buttons tapped by a finger.
#include <gtest/gtest.h>

#include "game/hunt/hunt.h"
#include "game/weapon/weapon.h"
#include "platform/render/render.h"
#include "support/hunt_driver.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

class ScopeViewTest : public ::testing::Test, protected testing_support::GameStart {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.renderer = true;
        ASSERT_NO_FATAL_FAILURE(start(o));
        ASSERT_TRUE(engine->loadSceneNow("range").ok());
        testing_support::runGameSeconds(*engine, 0.5);
    }
    // How many of the rifle's model renderers draw, and how many there are.
    std::pair<int, int> rifleDrawn() {
        GameObject* models = engine->world().find("Hunt/Player/Rifle/Models");
        EXPECT_NE(models, nullptr);
        int on = 0, all = 0;
        for (auto* r : models->getComponentsInChildren<RendererComponent>(true)) ++all, on += r->enabled() ? 1 : 0;
        return {on, all};
    }
    int flashes() { return testing_support::liveRootsNamed(*engine, "MuzzleFlash"); }
    void shoot() {
        testing_support::tapWidget(*engine, "Hud/Shoot");
        testing_support::runGameSeconds(*engine, Game::counters(*engine).cooldowntime + 2.5);
    }
};

TEST_F(ScopeViewTest, WithTheScopeUpTheRifleAndItsFlashAreNotDrawnAndComeBackWhenItIsDown) {
    auto [on, all] = rifleDrawn();
    ASSERT_GT(all, 0);
    EXPECT_EQ(on, all) << "the hip view shows the rifle";
    testing_support::tapWidget(*engine, "Hud/Zoom");
    engine->runFrames(1);
    EXPECT_EQ(rifleDrawn().first, 0) << "the scope draws no part of the rifle";
    testing_support::tapWidget(*engine, "Hud/Shoot");
    engine->runFrames(1);
    EXPECT_EQ(flashes(), 0) << "no muzzle flash in the scope";
    testing_support::runGameSeconds(*engine, Game::counters(*engine).cooldowntime + 2.5);
    testing_support::tapWidget(*engine, "Hud/Zoom");
    engine->runFrames(1);
    EXPECT_EQ(rifleDrawn().first, all);
    testing_support::tapWidget(*engine, "Hud/Shoot");
    engine->runFrames(1);
    EXPECT_EQ(flashes(), 1) << "the hip view keeps its flash";
}

}  // namespace
