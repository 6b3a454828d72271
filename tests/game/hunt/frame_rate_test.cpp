// The hunt at 15, 30, 60 and 144 frames a second, headless, as a player meets it on a slow or
// a fast machine: a shot on the range's steel plates, a mission stage left to the walking
// monsters, the scope raised. Each takes the same game time (or lands the same shot) at every
// rate as at 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>

#include "game/hunt/hunt.h"
#include "game/quarry/quarry.h"
#include "game/weapon/weapon.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "support/hunt_driver.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

const int kFrameRates[] = {15, 30, 60, 144};

// An engine at `rate` frames a second, the record and the catalogue opened by the start scene.
std::unique_ptr<Engine> huntEngine(const testing_support::TempDir& dir, int rate) {
    testing_support::TestEngineOptions o;
    o.dataDir = dir.path();
    o.audio = o.renderer = true;
    o.frameRate = rate;
    auto engine = testing_support::makeEngine(o);
    EXPECT_TRUE(engine->loadSceneNow("start").ok());
    engine->runFrames(1);
    return engine;
}

// Runs frames until `done` holds, for at most `seconds` of game clock; the game time it took,
// or a negative number when it never came to hold.
template <class F>
double gameSecondsUntil(Engine& engine, F done, double seconds) {
    const double start = engine.time().time;
    for (int n = 0; !done(); ++n) {
        if (engine.time().time - start > seconds || n > 200000) return -1;
        engine.runFrames(1);
    }
    return engine.time().time - start;
}

class FrameRate : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { engine = huntEngine(dir, GetParam()); }
    void TearDown() override {
        engine.reset();
    }
    // The range, the rig turned so the shot's line meets `point`, the fire rate let pass.
    void rangeAimedAt(const std::string& path) {
        ASSERT_TRUE(engine->loadSceneNow("range").ok());
        GameObject* target = engine->world().find(path);
        ASSERT_NE(target, nullptr) << path;
        testing_support::aimRigAt(*engine, "Player", "Hunt/Player/Rifle/Maincam", target->transform().position());
        testing_support::runGameSeconds(*engine, 0.5);
    }

    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
};

// A bullet flies about 750 m/s: at 15 frames a second it crosses some 50 m a frame, more than
// its strike ray's 20 m. The steel plates stand 30 m out, in what once was the gap between two
// rays; each is struck and knocked over.
TEST_P(FrameRate, AShotAtARangePlateStrikesIt) {
    for (const char* plate : {"Plates/Plate1", "Plates/Plate2", "Plates/Plate3", "Plates/Plate4"}) {
        SCOPED_TRACE(plate);
        rangeAimedAt(plate);
        auto* dummy = engine->world().find(plate)->getComponent<DummyTarget>();
        const int ammo = Game::counters(*engine).ammo;
        testing_support::tapWidget(*engine, "Hud/Shoot");
        ASSERT_EQ(Game::counters(*engine).ammo, ammo - 1) << "no shot left the rifle";
        EXPECT_GE(gameSecondsUntil(*engine, [&] { return dummy->knocked(); }, 1.5), 0) << "the bullet flew through it";
    }
}

// Stage 1 left alone: its imps walk from their spawn point to the dead line and the hunt is
// lost, at every frame rate in the game time it takes at 60 frames a second.
TEST(FrameRateMission, AStageLeftAloneIsLostInTheSameGameTime) {
    auto lostAfter = [](int rate) {
        testing_support::TempDir dir;
        auto engine = huntEngine(dir, rate);
        engine->prefs().setInt("stage", 1);
        EXPECT_TRUE(engine->loadSceneNow("game_mission").ok());
        return gameSecondsUntil(*engine, [&] { return Game::counters(*engine).game_state == Game::kGameOver; }, 120);
    };
    const double atSixty = lostAfter(60);
    ASSERT_GT(atSixty, 10) << "a stage lost at once";
    for (int rate : kFrameRates) {
        double lost = lostAfter(rate);
        ASSERT_GT(lost, 0) << rate << " frames a second: never lost";
        EXPECT_NEAR(lost, atSixty, atSixty * 0.02) << rate << " frames a second";
    }
}

// The scope comes up to the rifle's zoom (within a tenth of a degree) in the game time it
// takes at 60 frames a second, give or take one frame of the slowest rate.
TEST(FrameRateScope, TheScopeReachesFullZoomInTheSameGameTime) {
    auto zoomTime = [](int rate) {
        testing_support::TempDir dir;
        auto engine = huntEngine(dir, rate);
        EXPECT_TRUE(engine->loadSceneNow("range").ok());
        testing_support::runGameSeconds(*engine, 0.5);
        Gun* gun = engine->world().findComponent<Gun>();
        Camera* view = gun->NormalCamera->getComponent<Camera>();
        testing_support::tapWidget(*engine, "Hud/Zoom");
        EXPECT_TRUE(gun->Zooming);
        const double raised = engine->time().time;
        double full = gameSecondsUntil(*engine, [&] { return std::fabs(view->fieldOfView - Game::counters(*engine).zoom) < 0.1f; }, 10);
        EXPECT_GT(full, 0) << rate << " frames a second: never at full zoom";
        return engine->time().time - raised;
    };
    const double atSixty = zoomTime(60);
    EXPECT_GT(atSixty, 0.5) << "the scope eases in, it does not jump";
    for (int rate : kFrameRates) EXPECT_NEAR(zoomTime(rate), atSixty, 1.0 / 15) << rate << " frames a second";
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRate, ::testing::ValuesIn(kFrameRates),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

}  // namespace
