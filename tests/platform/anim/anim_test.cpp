// Clip sampling, playback, cross-fades and the state machine, on a rifle loaded from
// scene data and stepped headless frame by frame.
#include <gtest/gtest.h>

#include "platform/anim/anim.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

// Checks animation from the bottom up: sampling keys at a given time, then playing and fading
// clips on objects, and the state machine that picks clips by a flag. Most tests start a clip, run
// a counted number of frames and compare the transform with a pose worked out by hand, so frame
// counts here stand for exact times. Poses reach the transforms only when the engine runs a frame,
// whereas play, stop and an instant fade change what is playing at once.
constexpr float kFrame = 1.0f / 60;  // the test engines' headless frame

// Allows for rounding built up over many small frame steps; `what` tells which pose failed.
void expectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST(ClipSampling, KeysAreHitExactlyAndHeldOutsideTheirRange) {
    // The first key is at 0.5 s, not 0, so that times before it can be tried too.
    std::vector<Vec3Key> keys = {{0.5f, {0, 0, 0}}, {1.0f, {2, 4, 0}}, {2.0f, {2, 0, 0}}};
    struct Case {
        float t;
        Vec3 expected;
    };
    // At 0.75 s, half way from the first key to the second, (0, 0) and (2, 4) give (1, 2). Time 0
    // takes the first key's value and time 9 the last one's.
    for (Case c : {Case{0, {0, 0, 0}}, Case{0.5f, {0, 0, 0}}, Case{0.75f, {1, 2, 0}}, Case{1.0f, {2, 4, 0}},
                   Case{1.5f, {2, 2, 0}}, Case{2.0f, {2, 0, 0}}, Case{9, {2, 0, 0}}}) {
        expectNear(sampleKeys(keys, c.t), c.expected, "t=" + std::to_string(c.t));
    }
    // Without keys there is nothing to hold, and the result is the zero vector.
    EXPECT_EQ(sampleKeys(std::vector<Vec3Key>{}, 1), Vec3{});
}

TEST(ClipSampling, RotationsTurnTheShortWayBetweenKeys) {
    std::vector<RotationKey> keys = {{0, Quat::euler(0, 0, 0)}, {1, Quat::euler(0, 90, 0)}};
    // Compares by the angle between the two rotations rather than by their components.
    EXPECT_NEAR(Quat::angle(sampleKeys(keys, 0.5f), Quat::euler(0, 45, 0)), 0, 0.1);
    EXPECT_NEAR(Quat::angle(sampleKeys(keys, 1), Quat::euler(0, 90, 0)), 0, 0.1);
    // The track lists its path, then position, rotation and scale keys. Only rotation is filled,
    // so the last key at 1 s has to set the duration.
    AnimationClip clip{"c", WrapMode::Once, 0, {{"", {}, keys, {}}}};
    EXPECT_FLOAT_EQ(clip.duration(), 1) << "length 0 runs to the last key";
}

// Loads the rifle with both its clip player and its state machine. The pointers belong to the
// loaded scene, and SetUp stops the test if any of them is missing.
class RifleTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.assetDir = testing_support::testData("platform/anim");
        engine = testing_support::makeEngine(o);
        Status s = engine->loadSceneNow("rifle");
        ASSERT_TRUE(s) << s.error();
        GameObject* rifle = engine->world().find("Rifle");
        animation = rifle->getComponent<Animation>();
        animator = rifle->getComponent<Animator>();
        bolt = rifle->transform().find("Body/Bolt");
        ASSERT_TRUE(animation && animator && bolt);
    }
    std::unique_ptr<Engine> engine;
    Animation* animation = nullptr;
    Animator* animator = nullptr;
    Transform* bolt = nullptr;
};

TEST_F(RifleTest, DefaultClipLoopsFromSceneData) {
    engine->runFrames(1);
    EXPECT_TRUE(animation->isPlaying("Idle"));
    EXPECT_EQ(animator->currentState(), "Idle");
    // 1 + 59 frames are 60, one second. The 90 that follow reach 2.5 s, which in a loop of 2 s is
    // the same as 0.5 s.
    engine->runFrames(59);  // 1 s in: the top of the breath
    expectNear(bolt->localPosition, {0, 0.1f, 0}, "1 s");
    engine->runFrames(90);  // 2.5 s: wrapped round to half way up again
    expectNear(bolt->localPosition, {0, 0.05f, 0}, "2.5 s");
    EXPECT_TRUE(animation->isPlaying("Idle"));
}

TEST_F(RifleTest, OnceClipEndsOnItsLastPose) {
    // One frame lets the default clip start, so there is something for play to stop.
    engine->runFrames(1);
    animator->setEnabled(false);  // only the clip player in this test
    ASSERT_TRUE(animation->play("Bolt"));
    EXPECT_FALSE(animation->isPlaying("Idle")) << "play stops the others";
    // After 30 frames, 0.5 s, the bolt is half way to -1. The next 31 go one frame beyond the end
    // at 1 s, so the clip has certainly finished.
    engine->runFrames(30);
    expectNear(bolt->localPosition, {0, 0, -0.5f}, "half way");
    engine->runFrames(31);
    EXPECT_FALSE(animation->isPlaying());
    expectNear(bolt->localPosition, {0, 0, -1}, "end");
    expectNear(bolt->localScale, {2, 2, 2}, "a single key holds for the whole clip");
    // An unknown name is reported by the return value.
    EXPECT_FALSE(animation->play("NoSuchClip"));
}

TEST_F(RifleTest, GameClockStopsClips) {
    engine->runFrames(30);
    Vec3 before = bolt->localPosition;
    // Frames go on running but game time does not, so both the pose and the clip's time stay where
    // they were at 0.5 s.
    engine->time().setTimeScale(0);
    engine->runFrames(30);
    EXPECT_EQ(bolt->localPosition, before);
    EXPECT_NEAR(animation->state("Idle")->time, 0.5f, 1e-4);
}

TEST_F(RifleTest, GunshotFlagSwitchesToShootAndBackAfterItsClip) {
    engine->runFrames(10);
    animator->setBool("gunshot", true);
    // One frame is enough for the state to change and for the new clip to take its first step.
    engine->runFrames(1);
    EXPECT_EQ(animator->currentState(), "Fire");
    EXPECT_TRUE(animation->isPlaying("Shoot"));
    EXPECT_FALSE(animation->isPlaying("Idle")) << "a transition without fade cuts";
    // At speed 2 one frame of 1/60 s moves the clip by 2/60 s.
    EXPECT_NEAR(animation->state("Shoot")->time, 2 * kFrame, 1e-5) << "the state's speed drives the clip";
    expectNear(bolt->localPosition, {0, 0, -0.2f}, "shoot pose");

    // Clearing the flag must not cut the shot short; the way back also needs the clip to end.
    animator->setBool("gunshot", false);
    // Six frames in Fire at 2/60 s each make 0.2 s of a 0.25 s clip, so it is still running. The
    // end comes during the eighth frame, well within the 11 that follow.
    engine->runFrames(5);
    EXPECT_EQ(animator->currentState(), "Fire") << "waits for the clip to run out";
    engine->runFrames(11);  // 0.25 s of clip at speed 2 is over
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(animation->isPlaying("Idle"));
    EXPECT_FALSE(animator->getBool("gunshot"));
}

TEST_F(RifleTest, UnknownParameterIsLoggedOnce) {
    animator->setBool("gunshoot", true);
    animator->setBool("gunshoot", true);
    int lines = 0;
    // Each matching line adds 1, so setting the flag twice must still leave a single message.
    for (const std::string& l : engine->log().lines()) lines += l.find("no parameter 'gunshoot'") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // The unknown name was not stored by the calls above: it still reads false after being set to
    // true.
    EXPECT_FALSE(animator->getBool("gunshoot"));
}

TEST_F(RifleTest, BadWrapModeStopsTheLoadNamingTheField) {
    Status s = engine->loadSceneNow("bad_wrap");
    ASSERT_FALSE(s);
    // The error has to carry both the bad value and the field it stands in, so that whoever edits
    // the scene can find it.
    EXPECT_NE(s.error().find("pingpong"), std::string::npos) << s.error();
    EXPECT_NE(s.error().find("wrap"), std::string::npos) << s.error();
}

// Two clips holding the object at x = 0 and x = 10, cross-faded by hand.
class CrossFadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = testing_support::makeEngine();
        object = engine->createObject("panel");
        animation = object->addComponent<Animation>();
        animation->addClip(hold("Left", 0));
        animation->addClip(hold("Right", 10));
    }
    // A single key gives a constant pose, and the empty path means the object itself. With clips
    // at 0 and 10, x shows the mix directly: a weight of 0.7 for Right gives 7.
    static AnimationClip hold(std::string name, float x) {
        return {std::move(name), WrapMode::Loop, 1, {{"", {{0, {x, 0, 0}}}, {}, {}}}};
    }
    float x() const { return object->transform().localPosition.get().x; }
    std::unique_ptr<Engine> engine;
    GameObject* object = nullptr;
    Animation* animation = nullptr;
};

TEST_F(CrossFadeTest, WeightsMoveLinearlyAndThePoseBlends) {
    animation->play("Left");
    engine->runFrames(20);
    ASSERT_TRUE(animation->crossFade("Right", 0.5f));
    struct Step {
        int frames;
        float left, right, x;
    };
    // The fade lasts 0.5 s, or 30 frames. The steps add up to 15, 21 and 30 frames, so Right's
    // weight is 15/30 = 0.5, then 21/30 = 0.7, then 1.
    for (Step s : {Step{15, 0.5f, 0.5f, 5}, Step{6, 0.3f, 0.7f, 7}, Step{9, 0, 1, 10}}) {
        engine->runFrames(s.frames);
        EXPECT_NEAR(animation->state("Left")->weight, s.left, 1e-4);
        EXPECT_NEAR(animation->state("Right")->weight, s.right, 1e-4);
        EXPECT_NEAR(x(), s.x, 1e-3);
    }
    EXPECT_FALSE(animation->isPlaying("Left")) << "faded out is stopped";
    EXPECT_TRUE(animation->isPlaying("Right"));
}

TEST_F(CrossFadeTest, FadingToAPlayingClipKeepsItsTime) {
    animation->play("Right");
    engine->runFrames(12);
    float time = animation->state("Right")->time;
    // Fading to the clip that already plays must not start it again from 0.
    animation->crossFade("Right", 0.2f);
    EXPECT_FLOAT_EQ(animation->state("Right")->time, time);
    // A fade of length 0 is a cut: Left has taken over before any frame runs, though the pose
    // follows only with the next one.
    animation->crossFade("Left", 0);
    EXPECT_TRUE(animation->isPlaying("Left"));
    EXPECT_FALSE(animation->isPlaying("Right"));
    engine->runFrames(1);
    EXPECT_NEAR(x(), 0, 1e-4);
}

TEST_F(CrossFadeTest, SpeedAndStopThroughTheState) {
    animation->play("Left");
    // Half speed: 30 frames, 0.5 s of game time, move the clip by 0.25 s.
    animation->state("Left")->speed = 0.5f;
    engine->runFrames(30);
    EXPECT_NEAR(animation->state("Left")->time, 0.25f, 1e-4);
    animation->stop();
    EXPECT_FALSE(animation->isPlaying());
    // Set by hand after the stop; had the clip still been writing, the next frame would put x back
    // to 0.
    object->transform().localPosition = {3, 0, 0};
    engine->runFrames(1);
    EXPECT_FLOAT_EQ(x(), 3) << "a stopped clip leaves the transform alone";
}

// A clip bound to its bones keeps up with the tree: a bone that goes stops being moved, one
// that comes under the same path is moved from then on.
TEST(AnimationBones, TracksFollowBonesThatComeAndGo) {
    auto engine = testing_support::makeEngine();
    GameObject* rig = engine->createObject("rig");
    GameObject* hips = engine->createObject("Hips", rig);
    auto* animation = rig->addComponent<Animation>();
    // The track names Hips/Arm before any Arm exists, so the clip has to start with a bone
    // missing.
    animation->addClip({"Raise", WrapMode::Loop, 1, {{"Hips/Arm", {{0, {0, 2, 0}}}, {}, {}}}});
    animation->play("Raise");
    engine->runFrames(2);
    GameObject* arm = engine->createObject("Arm", hips);
    engine->runFrames(1);
    EXPECT_EQ(arm->transform().localPosition.get().y, 2) << "a bone made after the clip started";
    engine->remove(*arm);
    // A frame without the bone: the clip must get through it and let go of the removed object
    // before a new one takes the path.
    engine->runFrames(1);
    GameObject* newArm = engine->createObject("Arm", hips);
    engine->runFrames(1);
    EXPECT_EQ(newArm->transform().localPosition.get().y, 2) << "a new bone under the old one's path";
    // Under the rig itself the path becomes Arm, which no track names. Setting y to 0 afterwards
    // would show any further writing, as the clip would make it 2.
    newArm->transform().setParent(&rig->transform());
    newArm->transform().localPosition = {0, 0, 0};
    engine->runFrames(1);
    EXPECT_EQ(newArm->transform().localPosition.get().y, 0) << "moved away from the path, it is left alone";
}

// Two tracks of one clip on one bone share it by weight, as two clips would; the other bones
// of the clip take their track's pose as it is.
TEST(AnimationBones, TracksOfOneClipOnOneBoneAreMixed) {
    auto engine = testing_support::makeEngine();
    GameObject* rig = engine->createObject("rig");
    GameObject* arm = engine->createObject("Arm", rig);
    GameObject* leg = engine->createObject("Leg", rig);
    auto* animation = rig->addComponent<Animation>();
    animation->addClip({"Pose", WrapMode::Loop, 1,
                        {{"Arm", {{0, {0, 2, 0}}}, {}, {}}, {"Arm", {{0, {0, 4, 0}}}, {}, {}}, {"Leg", {{0, {1, 0, 0}}}, {}, {}}}});
    animation->play("Pose");
    engine->runFrames(1);
    // Two tracks of equal weight give (2 + 4) / 2 = 3. The leg has one track and gets its full
    // value, not half of it.
    EXPECT_FLOAT_EQ(arm->transform().localPosition.get().y, 3);
    EXPECT_EQ(leg->transform().localPosition.get(), (Vec3{1, 0, 0}));
}

// A blend between two keys is kept from frame to frame; keys edited in place are blended anew.
TEST(AnimationBones, EditedRotationKeysAreBlendedAnew) {
    auto engine = testing_support::makeEngine();
    GameObject* rig = engine->createObject("rig");
    GameObject* arm = engine->createObject("Arm", rig);
    auto* animation = rig->addComponent<Animation>();
    // A turn of 90 degrees over 100 s is so slow that three frames, 0.05 s, give only about 0.045
    // degrees, close to what a stale blend would still show.
    AnimationTrack swing{"Arm", {}, {{0, Quat::euler(0, 0, 0)}, {100, Quat::euler(0, 90, 0)}}, {}};
    animation->addClip({"Swing", WrapMode::Loop, 100, {swing}});
    animation->play("Swing");
    auto yaw = [&] { return arm->transform().localRotation.get().eulerAngles().y; };
    engine->runFrames(3);
    float before = yaw();
    EXPECT_GT(before, 0.0f);
    EXPECT_LT(before, 1.0f);
    // Only the value changes; the key's time and the number of keys stay as they were, so neither
    // can reveal the edit.
    animation->clips[0].tracks[0].rotation[1].v = Quat::euler(0, -90, 0);
    engine->runFrames(1);
    // A small turn the other way, about -0.06 degrees, reads as just under 360. A blend kept from
    // before the edit would still be close to 0.
    EXPECT_GT(yaw(), 359.0f) << "turned the other way once the far key was edited";
}

}  // namespace
