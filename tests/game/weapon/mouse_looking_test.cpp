// The camera look on the real rig: drags through the input system's touches, recoil, sway
// with the breath held, limits, and the angle helper.
#include <cmath>

#include "platform/physics/physics.h"
#include "tests/game/weapon/rig_fixture.h"

using platform::Key;
using platform::TouchPhase;
using platform::Vec2;
using platform::Vec3;

namespace {

class LookTest : public RigTest {
protected:
    void touch(TouchPhase phase, Vec2 at, std::int64_t id = 1) {
        input->injectTouch(id, phase, at);
        frames(1);
    }
    Vec3 forward() const { return player->transform().forward(); }
    // Sum of the per-frame yaw changes over `n` frames: how much the sway shakes the view.
    float shake(int n) {
        float total = 0, last = look->yaw();
        for (int i = 0; i < n; ++i) {
            frames(1);
            total += std::fabs(look->yaw() - last);
            last = look->yaw();
        }
        return total;
    }
};

TEST_F(LookTest, DragOnTheRightHalfTurnsTheViewAndTheLeftHalfDoesNothing) {
    // Unzoomed, the rifle hands the look its plain sensitivity, 3 by default.
    touch(TouchPhase::Began, {1000, 360});
    EXPECT_EQ(look->yaw(), 0);
    touch(TouchPhase::Moved, {1060, 360});
    EXPECT_NEAR(look->yaw(), 60 * 3 / 60.0f, 1e-4);  // 60 pixels x 3 x one frame of 1/60 s
    EXPECT_GT(forward().x, 0);                       // dragging right turns right
    touch(TouchPhase::Moved, {1060, 200});           // down the screen
    EXPECT_LT(look->pitch(), 0);
    EXPECT_LT(forward().y, 0);                       // dragging down looks down
    touch(TouchPhase::Ended, {1060, 200});

    float yaw = look->yaw(), pitch = look->pitch();
    touch(TouchPhase::Began, {300, 360}, 2);
    touch(TouchPhase::Moved, {500, 100}, 2);
    EXPECT_EQ(look->yaw(), yaw);
    EXPECT_EQ(look->pitch(), pitch);
}

TEST_F(LookTest, VerticalLookRunsAtHalfTheHorizontalSpeed) {
    touch(TouchPhase::Began, {900, 600});
    float yaw = 0, pitch = 0;
    for (int i = 1; i <= 30; ++i) {
        yaw = look->yaw(), pitch = look->pitch();
        touch(TouchPhase::Moved, {900 + 6.0f * i, 600 - 6.0f * i});
    }
    float dYaw = look->yaw() - yaw, dPitch = pitch - look->pitch();
    EXPECT_NEAR(dYaw, 8 * 3 / 60.0f, 1e-3);   // 4/3 of 6 pixels a frame
    EXPECT_NEAR(dPitch, 4 * 3 / 60.0f, 1e-3);  // 2/3 of them
}

TEST_F(LookTest, PausedDragsDoNotTurnButRecoilStillSettles) {
    touch(TouchPhase::Began, {1000, 360});
    pause();
    look->Stun(10);
    touch(TouchPhase::Moved, {1200, 300});
    EXPECT_EQ(look->yaw(), 0);
    EXPECT_EQ(look->pitch(), 0);
    EXPECT_FLOAT_EQ(look->recoil(), 9.0f);  // a tenth back per frame, game clock or not
    EXPECT_GT(forward().y, 0);              // the recoil lifts the view
    frames(14);
    EXPECT_LT(look->recoil(), 2.1f) << "a quarter of a second brings the view back onto the target";
    frames(50);
    EXPECT_LT(look->recoil(), 0.02f);
}

TEST_F(LookTest, PitchStopsAtItsLimitAndYawWrapsAtAFullTurn) {
    gun->receivesensity(30);
    touch(TouchPhase::Began, {1000, 700});
    for (int i = 1; i <= 20; ++i) touch(TouchPhase::Moved, {1000, 700 - 30.0f * i});
    EXPECT_FLOAT_EQ(look->pitch(), -60);
    touch(TouchPhase::Ended, {1000, 100});

    gun->receivesensity(600);  // ten degrees per pixel of drag
    touch(TouchPhase::Began, {1000, 360}, 2);
    frames(1);  // the rifle hands the new sensitivity over at the end of its frame
    touch(TouchPhase::Moved, {1030, 360}, 2);
    EXPECT_NEAR(look->yaw(), 300, 1e-2);
    touch(TouchPhase::Moved, {1037, 360}, 2);  // 300 + 145 passes a full turn
    EXPECT_EQ(look->yaw(), 0);
}

TEST(LookAngles, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {
        {-370, -360, 360, -10}, {370, -360, 360, 10},  {-725, -360, 360, -360},
        {50, -60, 60, 50},      {100, -60, 60, 60},    {-90, -60, 60, -60},
        {360, -360, 360, 360},  {-360, -360, 360, -360},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MouseLooking::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST_F(LookTest, SwayPlaysOnlyWhileZoomedAndHoldingTheBreathCalmsIt) {
    frames(60);
    EXPECT_EQ(look->sway(), Vec2{});
    gun->Zoom();
    frames(200);  // the sway builds up slowly
    EXPECT_NE(look->sway(), Vec2{});
    float breathing = shake(60);
    EXPECT_GT(breathing, 0);

    input->injectKey(Key::LeftShift, true);
    frames(60);
    EXPECT_LT(look->breath(), 0.01f);
    EXPECT_LT(shake(60), breathing * 0.05f);

    input->injectKey(Key::LeftShift, false);
    frames(60);
    EXPECT_GT(look->breath(), 0.99f);
    gun->Zoom();
    frames(2);  // the rifle switches the sway off at the end of its frame, after the look's
    EXPECT_EQ(look->sway(), Vec2{});
}

TEST_F(LookTest, AShotKicksTheViewUpAndItSettles) {
    seconds(0.5);
    gun->Shoot();
    EXPECT_EQ(look->recoil(), 10);
    frames(1);
    EXPECT_GT(forward().y, 0.1f);
    frames(120);
    EXPECT_NEAR(forward().y, 0, 1e-3);
}

}  // namespace

namespace {

// The real rig on an engine at `rate` headless frames a second, as RigTest makes it at 60.
struct RigAtRate {
    explicit RigAtRate(int rate) {
        testing_support::TestEngineOptions o;
        o.audio = o.renderer = true;
        o.frameRate = rate;
        engine = testing_support::makeEngine(o);
        HuntCounters& hunt = Game::counters(*engine);
        hunt.zoom = 20;
        hunt.game_state = Game::kPlaying;
        hunt.cooldowntime = 0.8f;
        input = engine->findSystem<platform::Input>();
        player = engine->instantiate(platform::TemplateRef{"Player/Rig"});
        player->transform().find("Rifle/Models/Gun0")->gameObject().setActive(true);
        gun = player->transform().find("Rifle")->gameObject().getComponent<Gun>();
        look = player->getComponent<MouseLooking>();
        engine->runFrames(1);
    }
    // Runs frames for `seconds` of real time; before each, `each` hears how far in it is.
    template <class F>
    void run(double seconds, F each) {
        const double start = engine->time().unscaledTime;
        while (engine->time().unscaledTime - start < seconds - 1e-6) {
            each(engine->time().unscaledTime - start);
            engine->runFrames(1);
        }
    }
    void run(double seconds) {
        run(seconds, [](double) {});
    }

    std::unique_ptr<platform::Engine> engine;
    platform::Input* input = nullptr;
    platform::GameObject* player = nullptr;
    Gun* gun = nullptr;
    MouseLooking* look = nullptr;
};

const int kLookRates[] = {15, 60, 144};

// A finger drawn 120 pixels right and 60 up over a second turns the view 4/3 x 120 x 3 / 60
// = 8 degrees and lifts it 2/3 x 60 x 3 / 60 = 2 at every frame rate, keeping up as it goes;
// the recoil and the breath settle by a tenth each 1/60 s of real time.
TEST(LookAtFrameRates, DragsRecoilAndBreathKeepOnePaceInTime) {
    for (int rate : kLookRates) {
        SCOPED_TRACE(std::to_string(rate) + " frames a second");
        RigAtRate rig(rate);
        const float frame = rig.engine->headlessFrameTime();
        const Vec2 from{1000, 400}, by{120, 60};
        rig.input->injectTouch(1, TouchPhase::Began, from);
        rig.engine->runFrames(1);
        rig.run(1.0, [&](double t) {
            rig.input->injectTouch(1, TouchPhase::Moved, from + by * static_cast<float>((t + frame) / 1.0));
        });
        EXPECT_GT(rig.look->yaw(), 8 * 0.9f) << "the view lags the finger";
        rig.run(0.5);  // the finger rests
        EXPECT_NEAR(rig.look->yaw(), 8, 0.01);
        EXPECT_NEAR(rig.look->pitch(), 2, 0.01);
        rig.input->injectTouch(1, TouchPhase::Ended, from + by);

        rig.look->Stun(10);
        rig.run(1.0 / 3);
        EXPECT_NEAR(rig.look->recoil(), 10 * std::pow(0.9, 20), 1e-4);
        rig.look->Holdbreath(0);
        rig.run(1.0 / 3);
        EXPECT_NEAR(rig.look->breath(), std::pow(0.9, 20), 1e-4);
    }
}

// Zoomed, the sway takes one random pull each 1/60 s of real time and drifts the view by it:
// on the same seed it wanders the same way at every frame rate, within a fifth of its way
// (a frame of 1/15 s shifts the moment the first pull comes).
TEST(LookAtFrameRates, TheSwayWandersAlikeAtEveryRate) {
    auto swayAfter = [](int rate) {
        RigAtRate rig(rate);
        rig.gun->Zoom();
        rig.run(3.0);
        return Vec2{rig.look->yaw(), rig.look->pitch()};
    };
    const Vec2 atSixty = swayAfter(60);
    ASSERT_GT(atSixty.length(), 0.2f) << "no sway to compare";
    for (int rate : kLookRates) {
        Vec2 got = swayAfter(rate);
        EXPECT_LT((got - atSixty).length(), atSixty.length() * 0.2f) << rate << " frames a second";
    }
}

}  // namespace

TEST(LookRig, ARigWithABodyHasItsRotationFrozenByTheLook) {
    auto engine = testing_support::makeEngine();
    platform::GameObject* rig = engine->createObject("Player");
    auto* body = rig->addComponent<platform::Rigidbody>();
    rig->addComponent<MouseLooking>();
    ASSERT_FALSE(body->freezeRotation());
    engine->runFrames(1);
    EXPECT_TRUE(body->freezeRotation());
}
