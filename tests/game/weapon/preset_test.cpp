// The four camera presets' answers to a bullet's events, one table row per preset, event and
// starting state; then the follow preset on a real flight that sees its target only late.
#include "tests/game/weapon/range_fixture.h"

namespace {

using platform::GameObject;
using platform::Vec3;

enum class Event { Detected, Hited };

struct PresetCase {
    int preset;  // 0 follow, 1 fast hit, 2 hit-slow, 3 slow-hit (the template's order)
    Event event;
    bool detectedBefore, inActionBefore;
    // what follows
    bool inAction;
    float duration, slowTarget, slowDuration;
};

class PresetTest : public RangeTest {};

TEST_F(PresetTest, EachPresetAnswersItsEvents) {
    const PresetCase cases[] = {
        {0, Event::Detected, false, false, true, 2.0f, 0.3f, 0.2f},
        {0, Event::Hited, true, true, true, 0.2f, 0.1f, 0.2f},
        {0, Event::Hited, false, false, false, 2.0f, 1.0f, 2.0f},
        {1, Event::Detected, false, false, true, 1.0f, 1.0f, 2.0f},
        {1, Event::Detected, false, true, true, 2.0f, 1.0f, 2.0f},  // already filming: unchanged
        {1, Event::Hited, true, false, true, 1.0f, 1.0f, 2.0f},
        {1, Event::Hited, false, false, true, 1.5f, 1.0f, 2.0f},
        {2, Event::Detected, false, false, true, 1.0f, 0.1f, 0.05f},
        {2, Event::Hited, true, true, true, 0.3f, 0.01f, 0.05f},
        {2, Event::Hited, false, false, true, 1.5f, 0.01f, 0.05f},
        {3, Event::Detected, false, false, true, 1.0f, 0.1f, 1.0f},
        {3, Event::Hited, true, false, true, 1.0f, 0.1f, 0.05f},
        {3, Event::Hited, false, false, true, 1.5f, 0.01f, 0.05f},
    };
    for (const PresetCase& c : cases) {
        SetUp();
        AS_ActionCamera& cam = camera();
        AS_ActionPreset& preset = *cam.ActionPresets[static_cast<std::size_t>(c.preset)].get();
        GameObject& head = *find("Deer/Head");
        AS_BulletHiter& zone = *head.getComponent<AS_BulletHiter>();
        GameObject* bullet = engine->createObject("bullet");
        bullet->transform().setPosition({0, 1.7f, 40});
        cam.Detected = c.detectedBefore;
        cam.InAction = c.inActionBefore;
        if (c.event == Event::Detected) preset.TargetDetected(head, *bullet, zone);
        else preset.TargetHited(head, *bullet, zone);
        std::string row = "preset " + std::to_string(c.preset) + (c.event == Event::Detected ? " detected" : " hit") +
                          (c.detectedBefore ? " after detection" : "") + (c.inActionBefore ? " in action" : "");
        EXPECT_EQ(cam.InAction, c.inAction) << row;
        EXPECT_FLOAT_EQ(cam.TimeDuration, c.duration) << row;
        EXPECT_FLOAT_EQ(cam.timeScaleTarget, c.slowTarget) << row;
        EXPECT_FLOAT_EQ(cam.SlowTimeDuration, c.slowDuration) << row;
        EXPECT_EQ(cam.ObjectTargetRoot.get(), find("Deer")) << row;  // the base records it every time
        EXPECT_TRUE(c.event == Event::Hited ? cam.HitTarget : cam.Detected) << row;
    }
}

TEST_F(PresetTest, CutAtTheBulletStandsBesideItAlongTheTargetsFacing) {
    AS_ActionPreset& fast = *camera().ActionPresets[1].get();
    GameObject& head = *find("Deer/Head");
    GameObject* bullet = engine->createObject("bullet");
    bullet->transform().setPosition({0, 1.7f, 40});
    Vec3 before = camera().transform().position();
    fast.TargetHited(head, *bullet, *head.getComponent<AS_BulletHiter>());
    // The deer faces +x; the camera waits 5 m that way from the bullet, turned toward the head
    // from where it stood (it turns first, then moves).
    EXPECT_NEAR(distance(camera().transform().position(), Vec3{5, 1.7f, 40}), 0, 1e-4f);
    Vec3 toHead = (head.transform().position() - before).normalized();
    EXPECT_NEAR(distance(camera().transform().forward(), toHead), 0, 1e-4f);
}

TEST_F(PresetTest, FollowPresetCutsLateOnlyWhenTheFlightAnnouncesATarget) {
    camera().PresetIndex = 0;
    Vec3 cameraAt = camera().transform().position();
    platform::ObjectRef bullet = fire({-20, 1, 0}, {-20, 1, 10}).gameObject().ref();  // nothing ahead at the shot
    engine->runFrames(2);
    EXPECT_FALSE(camera().InAction);
    // A target steps into the line after the shot.
    GameObject* late = engine->createObject("Late");
    late->transform().setPosition({-20, 1, 150});
    late->addComponent<platform::BoxCollider>()->setSize({3, 3, 1});
    late->addComponent<Hit_Body>();
    runUntil([&] { return camera().InAction || !bullet; });
    ASSERT_TRUE(camera().InAction);
    EXPECT_EQ(camera().ObjectTarget.get(), late);
    EXPECT_FALSE(camera().ObjectFollowing);  // it never rides with this bullet
    EXPECT_FLOAT_EQ(camera().TimeDuration, 2.0f);
    EXPECT_EQ(camera().transform().position(), cameraAt);  // it stays, and only turns
}

}  // namespace
