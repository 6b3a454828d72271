// A whole range hunt replayed from a script, headless and seeded: a finger drags the look
// around, taps the HUD's fire and scope buttons, the cinematic camera cuts and slows the clock
// as its random presets say, and the hunt ends in a game over that banks its gold. The
// outcome is pinned: a change to the frame, the systems, the time scale or the controls that
// alters how the range plays shows up here as different kills, gold, clock or record.
#include <gtest/gtest.h>

#include <cmath>

#include "game/hunt/hunt.h"
#include "game/save/save.h"
#include "game/weapon/weapon.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "support/hunt_driver.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

struct Outcome {
    int kills = 0, gold = 0, ammo = 0, storedGold = 0;
    double clock = 0;
    float yaw = 0, pitch = 0;
};

class RangeReplay {
public:
    explicit RangeReplay(const std::filesystem::path& dataDir) {
        testing_support::TestEngineOptions o;
        o.dataDir = dataDir;
        o.audio = o.renderer = true;
        engine = testing_support::makeEngine(o);
        input = engine->findSystem<Input>();
        ui = engine->findSystem<UiSystem>();
    }
    ~RangeReplay() { Game::counters(*engine).game_state = Game::kPlaying; }

    Outcome play() {
        EXPECT_TRUE(engine->loadSceneNow("start").ok());
        engine->runFrames(1);
        DataManager* data = Singleton<DataManager>::Instance(*engine);
        data->gameData.gold = 500;
        data->SaveData();
        EXPECT_TRUE(engine->loadSceneNow("range").ok());
        aimAt(engine->world().find("Targets/Deer1/Head")->transform().position());
        engine->runFrames(30);
        // Twelve rounds: shoot, let the cut and the bolt run out, drag the look onward.
        const Vec2 drags[] = {{40, 0}, {-90, 6}, {25, -4}, {-40, 0}, {120, 10}, {-15, -8}};
        for (int round = 0; round < 12; ++round) {
            tap("Hud/Shoot");
            if (round == 5) tap("Hud/Zoom");
            engine->runFrames(200);
            drag(drags[round % 6]);
        }
        Game::counters(*engine).game_state = Game::kGameOver;
        engine->runFrames(10);
        auto* look = engine->world().find("Player")->getComponent<MouseLooking>();
        return {Game::counters(*engine).killed_mon, Game::counters(*engine).gold, Game::counters(*engine).ammo, testing_support::storedGold(*data),
                engine->time().time, look->yaw(), look->pitch()};
    }

private:
    void aimAt(Vec3 point) { testing_support::aimRigAt(*engine, "Player", "Hunt/Player/Rifle/Maincam", point); }
    void tap(const std::string& path) { testing_support::tapWidget(*engine, path); }
    // A finger drags over the look area by `by` pixels in ten steps.
    void drag(Vec2 by) {
        Vec2 at{900, 300};
        input->injectTouch(8, TouchPhase::Began, at);
        engine->runFrames(1);
        for (int i = 0; i < 10; ++i) {
            at = at + by * 0.1f;
            input->injectTouch(8, TouchPhase::Moved, at);
            engine->runFrames(1);
        }
        input->injectTouch(8, TouchPhase::Ended, at);
        engine->runFrames(1);
    }

    std::unique_ptr<Engine> engine;
    Input* input = nullptr;
    UiSystem* ui = nullptr;
};

TEST(RangeReplayTest, TheScriptedHuntEndsWithThePinnedKillsGoldClockAndRecord) {
    testing_support::TempDir dir;
    Outcome got = RangeReplay(dir.path()).play();
    EXPECT_EQ(got.kills, 1);
    EXPECT_EQ(got.gold, 30);
    EXPECT_EQ(got.ammo, 3);
    EXPECT_EQ(got.storedGold, 530);  // 500 before the hunt, its 30 banked once at the game over
    EXPECT_NEAR(got.clock, 43.366669, 1e-4);
    // Pinned with the rig walking on its character mover, which keeps it upright, and with no
    // muzzle flash in the scope (a flash's particles draw on the seeded random numbers the
    // sway draws on too).
    EXPECT_NEAR(got.yaw, 4.70272f, 1e-3f);
    EXPECT_NEAR(got.pitch, -6.40791f, 1e-3f);
}

}  // namespace
