// The rifle on the real rig: fire rate, cool-down and bolt cycle on the game clock, the empty
// magazine, pause, zoom levels and sensitivity, what a shot creates, its sounds' pitch and
// the crosshair and scope overlay in the GUI pass.
#include "tests/game/weapon/rig_fixture.h"

using platform::GuiOverlay;

namespace {

class GunTest : public RigTest {
protected:
    void SetUp() override {
        RigTest::SetUp();
        seconds(0.5);  // past the first fire-rate window of the hunt's clock
    }
    // Presses fire every frame until a shot goes off; the game-clock seconds it took.
    double untilNextShot(double limit = 10) {
        // Time is read from the game clock, so that clock must be running or the limit is never
        // reached. A rifle that cannot fire returns about `limit`, which breaks the callers' upper
        // bounds.
        double from = engine->time().time;
        int ammo = Game::counters(*engine).ammo;
        while (Game::counters(*engine).ammo == ammo && engine->time().time - from < limit) {
            // The frame comes before the press, so the shot that started the wait is never
            // followed by a press at the same instant.
            frames(1);
            gun->Shoot();
        }
        return engine->time().time - from;
    }
    // The overlay list describes the last GUI pass, so a frame has to run before changes to zoom,
    // camera or game state show in it.
    std::vector<GuiOverlay::Item> drawn() {
        frames(1);
        return gui().items();
    }
};

TEST_F(GunTest, BoltActionShotWaitsForTheCoolDownThenTheBolt) {
    double shot = engine->time().time;
    gun->Shoot();
    EXPECT_EQ(Game::counters(*engine).ammo, 14);
    EXPECT_EQ(gun->state(), Gun::kCooling);
    EXPECT_EQ(gun->chamber(), 0);
    auto* anim = find("Rifle")->getComponent<platform::Animation>();
    frames(1);
    EXPECT_TRUE(anim->isPlaying("Shoot"));

    // With the frame above this makes about 0.77 s, just short of the 0.8 s cool-down.
    seconds(0.75);
    EXPECT_EQ(gun->state(), Gun::kCooling);
    while (gun->state() == Gun::kCooling) frames(1);
    EXPECT_GE(engine->time().time, shot + 0.8 - 1e-6);
    EXPECT_EQ(gun->state(), Gun::kReady);  // cool-down over for one frame, chamber still spent
    EXPECT_EQ(gun->chamber(), 0);
    frames(1);
    EXPECT_EQ(gun->state(), Gun::kBolt);
    EXPECT_TRUE(anim->isPlaying("Bolt"));
    gun->Shoot();
    EXPECT_EQ(Game::counters(*engine).ammo, 14);  // refused during the bolt cycle

    // The bolt takes 2 s from the frame that began it: 1.9 s leaves it working, and a further 0.15
    // s carries it past the end.
    seconds(1.9);
    EXPECT_EQ(gun->state(), Gun::kBolt);
    seconds(0.15);
    EXPECT_EQ(gun->state(), Gun::kReady);
    EXPECT_EQ(gun->chamber(), 1);
    EXPECT_TRUE(anim->isPlaying("Idle"));
}

TEST_F(GunTest, NextShotComesAfterCoolDownOneFrameAndTheBolt) {
    gun->Shoot();
    double wait = untilNextShot();
    EXPECT_GE(wait, 0.8 + 2.0 - 1e-6);
    // The 2.5 frames of slack cover the one ready frame with a spent chamber and timers that end
    // only on a frame: at most about 2.84 s in all.
    EXPECT_LE(wait, 0.8 + 2.0 + 2.5 / 60.0);
}

TEST_F(GunTest, FireRateLimitsEvenASemiAutomatic) {
    // A semi-automatic stays ready with its chamber full, so neither cool-down nor bolt hides the
    // fire-rate limit of 0.2 s: a press at 0.1 s is refused, one at 0.21 s fires.
    gun->SemiAuto = true;
    gun->Shoot();
    seconds(0.1);
    gun->Shoot();
    EXPECT_EQ(Game::counters(*engine).ammo, 14);
    EXPECT_EQ(gun->state(), Gun::kReady);
    seconds(0.11);
    gun->Shoot();
    EXPECT_EQ(Game::counters(*engine).ammo, 13);
    EXPECT_EQ(gun->chamber(), 1);
    double wait = untilNextShot();
    EXPECT_GT(wait, 0.2);
    // Thirteen frames are 0.217 s and pass; fourteen would be 0.233 s, over the limit of 0.225 s.
    EXPECT_LE(wait, 0.2 + 1.5 / 60.0);
}

TEST_F(GunTest, EmptyMagazineClicksOnEveryPressAndEndsNothing) {
    // With a single round left, the first shot empties the magazine but still runs its own
    // cool-down and bolt.
    Game::counters(*engine).ammo = 1;
    gun->Shoot();
    ASSERT_EQ(Game::counters(*engine).ammo, 0);
    seconds(1);
    ASSERT_EQ(gun->state(), Gun::kBolt);
    // The shot has made sounds and a bullet of its own, so the empty press is measured against
    // counts taken just before it.
    int sounding = sound->oneShotCount();
    int inFlight = bullets();
    gun->Shoot();  // the ammunition test comes before the bolt test
    EXPECT_EQ(sound->oneShotCount(), sounding + 1);
    EXPECT_EQ(bullets(), inFlight) << "an empty press fires nothing";
    seconds(3);
    // Both counts are taken afresh, since in these three seconds sounds end and the first bullet
    // reaches its life time.
    sounding = sound->oneShotCount();
    inFlight = bullets();
    gun->Shoot();
    EXPECT_EQ(sound->oneShotCount(), sounding + 1);
    EXPECT_EQ(Game::counters(*engine).ammo, 0);
    EXPECT_EQ(bullets(), inFlight);
    EXPECT_EQ(gun->state(), Gun::kReady);
    EXPECT_EQ(Game::counters(*engine).game_state, Game::kPlaying);
}

TEST_F(GunTest, PauseFreezesCoolDownAndBoltWhereTheyWere) {
    gun->Shoot();
    seconds(0.4);
    pause();
    // 300 frames are five real seconds, longer than cool-down and bolt together, so a timer
    // running on real time would have left this state.
    frames(300);
    EXPECT_EQ(gun->state(), Gun::kCooling);
    resume();
    seconds(0.3);
    EXPECT_EQ(gun->state(), Gun::kCooling);  // 0.7 s of game clock since the shot
    seconds(0.2);
    ASSERT_EQ(gun->state(), Gun::kBolt);
    // The bolt began shortly after 0.8 s of game clock, so it is now a little over 1 s in. The 0.8
    // s after the second pause bring it to about 1.9 s, and the last 0.2 s finish it.
    seconds(1.0);
    pause();
    frames(300);
    EXPECT_EQ(gun->state(), Gun::kBolt);
    gun->Shoot();
    EXPECT_EQ(Game::counters(*engine).ammo, 14);
    resume();
    seconds(0.8);
    EXPECT_EQ(gun->state(), Gun::kBolt);  // the bolt still owes a moment
    seconds(0.2);
    EXPECT_EQ(gun->state(), Gun::kReady);
}

TEST_F(GunTest, ZoomDeltaStepsWithinTheFourLevels) {
    struct Case {
        int from, plus, to;
    };
    // Only the sign of `plus` counts: 5 moves one level up, and 0 moves one down just as -1 does.
    // The ends hold, so 3 stays 3 going up and 0 stays 0 going down.
    const Case cases[] = {{0, 1, 1}, {2, 1, 3}, {3, 1, 3}, {3, -1, 2}, {0, -1, 0}, {2, 0, 1}, {0, 0, 0}, {1, 5, 2}};
    for (const Case& c : cases) {
        gun->IndexZoom = c.from;
        engine->sendMessage(*find("Rifle"), "ZoomDelta", c.plus);
        EXPECT_EQ(gun->IndexZoom, c.to) << c.from << " " << c.plus;
    }
    // Every level has the same view angle here, so in this rig a step shows in IndexZoom but not
    // in the picture.
    EXPECT_EQ(gun->zoomLevels(), (std::array<float, 4>{20, 20, 20, 20}));
    EXPECT_FLOAT_EQ(gun->cooldown(), 0.8f);
}

TEST_F(GunTest, ZoomEasesTheViewAndLowersTheLookSensitivity) {
    engine->sendMessage(*find("Rifle"), "receivesensity", 4.0f);
    frames(1);
    EXPECT_FLOAT_EQ(look->sensitivityX, 4);
    EXPECT_FALSE(look->Noise);
    engine->sendMessage(*find("Rifle"), "Zoom");
    frames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 56);  // a tenth of the way from 60 to 20
    EXPECT_FLOAT_EQ(gun->zoomedSensitivity(), 1.28f);
    frames(1);
    EXPECT_FLOAT_EQ(look->sensitivityX, 1.28f);
    EXPECT_TRUE(look->Noise);
    // At a tenth of the remaining way per frame, the 40 degrees between the two views shrink to
    // far less than 0.01 in this time.
    frames(120);
    EXPECT_NEAR(camera->fieldOfView, 20, 0.01);
    // The same call leaves the zoom again, and the look gets back the plain sensitivity of 4
    // received earlier.
    gun->Zoom();
    frames(120);
    EXPECT_NEAR(camera->fieldOfView, 60, 0.01);
    EXPECT_FLOAT_EQ(look->sensitivityX, 4);
}

TEST_F(GunTest, AShotLeavesABulletAFlashAndTheGunshotFlag) {
    auto* hands = find("Rifle/Models/Hands")->getComponent<platform::Animator>();
    gun->Shoot();
    // No frame has run since the shot, so the bullet is still where it was created and can be
    // compared with the camera exactly.
    ASSERT_EQ(bullets(), 1);
    platform::GameObject* bullet = engine->world().find("Bullet");
    // Screen point 0, 0 at the near clip distance is a corner of the view, not its centre; the
    // bullet starts there but faces the way the camera does.
    platform::Vec3 corner = camera->screenToWorldPoint({0, 0, camera->nearClip});
    EXPECT_NEAR(platform::distance(bullet->transform().position(), corner), 0, 1e-4);
    EXPECT_NEAR(platform::Quat::angle(bullet->transform().rotation(), camera->transform().rotation()), 0, 0.01);
    platform::GameObject* flash = engine->world().find("MuzzleFlash");
    ASSERT_NE(flash, nullptr);
    EXPECT_NEAR(platform::distance(flash->transform().position(), find("Rifle/Models/Muzzle")->transform().position()), 0, 1e-4);
    EXPECT_TRUE(hands->getBool("gunshot"));

    // The flag has to outlive 0.2 s and be down by 0.3 s, so its timer may end anywhere between
    // the two checks.
    seconds(0.2);
    EXPECT_TRUE(hands->getBool("gunshot"));
    seconds(0.1);
    EXPECT_FALSE(hands->getBool("gunshot"));
    EXPECT_EQ(engine->world().find("MuzzleFlash"), nullptr);  // the flash took itself away
}

TEST_F(GunTest, SoundsFollowTheTimeScaleDownToHalfPitch) {
    // Pitch equals the time scale until that drops under 0.5, so 0.7 gives 0.7 while 0.2 and even
    // a stopped clock give 0.5.
    const std::pair<float, float> cases[] = {{1, 1}, {0.7f, 0.7f}, {0.5f, 0.5f}, {0.2f, 0.5f}, {0, 0.5f}};
    for (auto [scale, pitch] : cases) {
        engine->time().setTimeScale(scale);
        frames(1);
        EXPECT_FLOAT_EQ(sound->pitch, pitch) << scale;
    }
}

TEST_F(GunTest, CrosshairUnzoomedAndScopeZoomedOnlyWhilePlayingWithTheMaincam) {
    auto items = drawn();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "weapon/crosshair");
    // The screen is 1280 x 720 with its centre at 640, 360, and the 64 pixel image sits half its
    // size to the left of and above that point.
    EXPECT_EQ(items[0].rect, (platform::Rect{640 - 32, 360 - 32, 64, 64}));
    EXPECT_FLOAT_EQ(items[0].color.a, 0.8f);

    gun->Zoom();
    items = drawn();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "weapon/scope");
    // At 1296 pixels square the scope is larger than the screen both ways: its left edge lies at
    // -8 and its top at -288, so no side is left uncovered.
    EXPECT_EQ(items[0].rect, (platform::Rect{640 - 648, 360 - 648, 1296, 1296}));
    EXPECT_FLOAT_EQ(items[0].color.a, 1);

    camera->setEnabled(false);  // the bullet camera has the view
    EXPECT_TRUE(drawn().empty());
    // With the camera back on, an empty overlay in the loop below can only be due to the game
    // state.
    camera->setEnabled(true);
    for (int state : {Game::kPaused, Game::kCleared, Game::kGameOver}) {
        Game::counters(*engine).game_state = state;
        EXPECT_TRUE(drawn().empty()) << state;
    }
    // The plain crosshair component draws whatever the hunt is doing.
    find("Rifle")->addComponent<Crosshair>()->CrosshairImg = "weapon/crosshair";
    items = drawn();
    // The loop left the hunt at kGameOver, where the rifle draws nothing, so this single item
    // comes from the added component.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].rect, (platform::Rect{640 - 32, 360 - 32, 64, 64}));
}

}  // namespace
