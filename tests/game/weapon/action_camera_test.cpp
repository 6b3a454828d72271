// The cinematic bullet camera on the small range: time-scale easing, the cut and its undoing,
// preset choice, the lift above the ground, the end of an unfinished action, and the
// player's switch that keeps the scope.
#include <cmath>

#include "platform/prefs/prefs.h"
#include "tests/game/weapon/range_fixture.h"

namespace {

using platform::Camera;
using platform::GameObject;
using platform::Vec3;

using ActionCameraTest = RangeTest;

TEST_F(ActionCameraTest, TimeScaleHalvesTheGapToItsTargetEachFrame) {
    float step = camera().initialFixedTimeStep;
    EXPECT_FLOAT_EQ(step, 0.02f);  // the engine's step, taken when it woke
    camera().Slowmotion(0.01f, 100);
    engine->runFrames(1);
    EXPECT_NEAR(engine->time().timeScale(), 0.505f, 1e-5f);
    EXPECT_NEAR(engine->time().fixedDeltaTime, step * 0.505f, 1e-6f);
    engine->runFrames(1);
    EXPECT_NEAR(engine->time().timeScale(), 0.2575f, 1e-5f);
    engine->runFrames(5);
    EXPECT_LT(engine->time().timeScale(), 0.02f);
    engine->remove(camera().gameObject());  // leaving the scene in slow motion
    engine->runFrames(1);
    EXPECT_FLOAT_EQ(engine->time().fixedDeltaTime, step);
}

// Halfway each 1/60 s of real time, however the frames fall: a third of a second (20 halvings)
// brings the scale as close to its target at 15 and 144 frames a second as at 60.
class ActionCameraAtFrameRate : public RangeTest, public ::testing::WithParamInterface<int> {
protected:
    ActionCameraAtFrameRate() { frameRate = GetParam(); }
};

TEST_P(ActionCameraAtFrameRate, TheTimeScaleEasesAtOnePaceInRealTime) {
    camera().Slowmotion(0.01f, 100);
    const double start = engine->time().unscaledTime;
    while (engine->time().unscaledTime - start < 1.0 / 3 - 1e-6) engine->runFrames(1);
    EXPECT_NEAR(engine->time().timeScale(), 0.01 + 0.99 * std::pow(0.5, 20), 1e-7);
}

INSTANTIATE_TEST_SUITE_P(Rates, ActionCameraAtFrameRate, ::testing::Values(15, 60, 144),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

TEST_F(ActionCameraTest, SlowMotionReturnsToNormalAfterItsGameClockDuration) {
    camera().Slowmotion(0.1f, 0.05f);
    double set = engine->time().time;
    int frames = runUntil([&] { return camera().timeScaleTarget == 1.0f; }, 2000);
    EXPECT_GE(engine->time().time - set, 0.05);
    EXPECT_LT(engine->time().time - set, 0.06);
    EXPECT_GT(frames, 3 + 1);  // far more real time than 0.05 s: the clock itself ran slow
    runUntil([&] { return engine->time().timeScale() > 0.999f; });
    EXPECT_NEAR(engine->time().fixedDeltaTime, 0.02f, 1e-4f);
}

TEST_F(ActionCameraTest, CutTurnsOtherCamerasOffAndTheDurationRestoresThem) {
    Camera* scope = find("Scope")->getComponent<Camera>();
    Camera* own = camera().getComponent<Camera>();
    auto* scopeEars = find("Scope")->getComponent<platform::AudioListener>();
    auto* ownEars = camera().getComponent<platform::AudioListener>();
    ASSERT_FALSE(own->enabled());
    camera().ActionBullet(0.5f);
    EXPECT_FALSE(scope->enabled());
    EXPECT_FALSE(scopeEars->enabled());
    EXPECT_TRUE(own->enabled());
    EXPECT_TRUE(ownEars->enabled());
    engine->runFrames(20);
    camera().setTarget();  // a second cut restarts the clock without recording again
    EXPECT_TRUE(camera().cameraTemp);
    engine->runFrames(25);
    EXPECT_TRUE(camera().InAction);
    runUntil([&] { return !camera().InAction; });
    EXPECT_TRUE(scope->enabled());
    EXPECT_TRUE(scopeEars->enabled());
    EXPECT_FALSE(own->enabled());
    EXPECT_FALSE(ownEars->enabled());
}

TEST_F(ActionCameraTest, RestoreDoesNothingWhenTheCamerasChanged) {
    Camera* scope = find("Scope")->getComponent<Camera>();
    camera().setTarget();
    engine->createObject("late camera")->addComponent<Camera>();
    camera().ClearTarget();
    EXPECT_FALSE(scope->enabled());
    EXPECT_FALSE(camera().cameraTemp);
    EXPECT_FALSE(camera().InAction);
}

TEST_F(ActionCameraTest, PresetIndexPicksOnePresetOtherwiseRandom) {
    AS_ActionCamera& cam = camera();
    ASSERT_EQ(cam.ActionPresets.size(), 4u);
    cam.PresetIndex = 2;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(cam.GetPresets(), cam.ActionPresets[2].get());
    std::set<AS_ActionPreset*> seen;
    for (int index : {-1, 4, 9})
        for (int i = 0; i < 40; ++i) {
            cam.PresetIndex = index;
            seen.insert(cam.GetPresets());
        }
    EXPECT_EQ(seen.size(), 4u);
    cam.ActionPresets.clear();
    EXPECT_EQ(cam.GetPresets(), nullptr);
}

TEST_F(ActionCameraTest, TerrainFloorLiftsPointsBelowTheGround) {
    AS_ActionPreset& preset = *camera().ActionPresets[0].get();
    EXPECT_EQ(preset.TerrainFloor({3, -4, 20}), (Vec3{3, 1, 20}));
    EXPECT_EQ(preset.TerrainFloor({3, 0.5f, 20}), (Vec3{3, 0.5f, 20}));  // above the ground: as it is
    engine->remove(*find("Ground"));
    engine->runFrames(1);
    EXPECT_EQ(preset.TerrainFloor({3, -4, 20}), (Vec3{3, 97, 20}));  // no terrain: the probe is the ground
}

TEST_F(ActionCameraTest, BulletEndingWithoutStrikingTheAnnouncedTargetEndsTheAction) {
    AS_ActionPreset& preset = *camera().ActionPresets[1].get();
    GameObject& head = *find("Deer/Head");
    AS_BulletHiter& zone = *head.getComponent<AS_BulletHiter>();
    GameObject* bullet = engine->createObject("bullet");
    preset.TargetDetected(head, *bullet, zone);
    EXPECT_TRUE(camera().InAction);
    EXPECT_EQ(camera().ObjectTargetRoot.get(), find("Deer"));
    // Waits 5 in front of where the ray met the zone, along the target's facing.
    EXPECT_NEAR(distance(camera().transform().position(), head.transform().position() + Vec3{5, 0, 0}), 0, 1e-3f);
    camera().timeScaleTarget = 0.1f;
    preset.OnBulletDestroy();
    EXPECT_FALSE(camera().InAction);
    EXPECT_FALSE(camera().Detected);
    EXPECT_FALSE(camera().ObjectTargetRoot);
    EXPECT_EQ(camera().timeScaleTarget, 1.0f);
}

TEST_F(ActionCameraTest, FollowPresetRidesWithTheBulletFromTheShot) {
    camera().PresetIndex = 0;
    Game::counters(*engine).damage = 60;
    AS_Bullet& bullet = fire({0, 1.75f, 0}, deerHead());
    platform::ObjectRef ref = bullet.gameObject().ref();
    engine->runFrames(1);
    EXPECT_TRUE(camera().InAction);
    EXPECT_EQ(camera().ObjectFollowing.get(), ref.get());
    engine->runFrames(3);
    ASSERT_TRUE(ref);
    // Easing after the bullet: it stays within a few metres of it.
    EXPECT_LT(distance(camera().transform().position(), ref->transform().position()), 10.0f);
    runUntil([&] { return !ref; });
    EXPECT_EQ(Game::counters(*engine).killed_mon, 1);
    EXPECT_FALSE(camera().ObjectFollowing);
}

TEST_F(ActionCameraTest, APlayerWhoTurnedTheBulletCameraOffKeepsTheScope) {
    testing_support::TempDir dir;
    auto store = platform::PreferenceStore::open(dir.path());
    ASSERT_TRUE(store.ok()) << store.error();
    engine->setPrefs(std::move(*store));
    engine->prefs().setInt("bullet_camera", 0);
    camera().PresetIndex = 0;
    AS_Bullet& bullet = fire({0, 1.75f, 0}, deerHead());
    platform::ObjectRef ref = bullet.gameObject().ref();
    engine->runFrames(1);
    EXPECT_FALSE(camera().InAction);
    runUntil([&] { return !ref; });
    EXPECT_EQ(Game::counters(*engine).killed_mon, 1);  // the shot itself is the same
    EXPECT_FALSE(camera().InAction);
}

}  // namespace
