// The bullet template fired over a small range: flight and drop, strikes, hit zones, the
// struck list, what it tells the cinematic camera, and when it shows.
#include "tests/game/weapon/range_fixture.h"

namespace {

using platform::GameObject;
using platform::ObjectRef;
using platform::Vec3;

using BulletTest = RangeTest;

TEST_F(BulletTest, FlightDropsUnderGravityAndEndsAfterItsLifeTime) {
    camera().ActionPresets.clear();
    AS_Bullet& bullet = fire({0, 50, 0}, {0, 50, -1});  // away from everything, high over the ground
    ObjectRef ref = bullet.gameObject().ref();
    engine->runFrames(1);
    double start = engine->time().time;
    engine->runFrames(30);
    double flown = engine->time().time - start;
    Vec3 p = ref->transform().position();
    float fall = 0.5f * 9.81f * static_cast<float>(flown * flown);
    EXPECT_NEAR(50 - p.y, fall, 0.25f);           // the drop shows: about a metre at half a second
    EXPECT_GT(-p.z, 300.0f);                      // a rifle bullet's speed, a little slowed by drag
    EXPECT_LT(-p.z, 750.0f * (flown + 0.04));  // physics may run a step ahead of the frame clock
    EXPECT_NEAR(distance(ref->transform().forward(), Vec3{0, 0, -1}), 0, 1e-5f);  // it never turns to its fall
    int frames = runUntil([&] { return !ref; });
    EXPECT_NEAR(engine->time().time - start, 3.0, 0.05);
    EXPECT_GT(frames, 100);
}

TEST_F(BulletTest, FlightStrikesTheHeadAndKillsWithDoubleTheHuntDamage) {
    Game::counters(*engine).damage = 60;  // a body hit (60) would leave the deer alive; the head takes 120
    camera().PresetIndex = 2;  // impact slow motion
    ObjectRef deer = find("Deer")->ref();
    AS_Bullet& bullet = fire({0, 1.75f, 0}, deerHead());
    ObjectRef ref = bullet.gameObject().ref();
    int frames = runUntil([&] { return !ref; });
    EXPECT_LT(frames, 30);
    EXPECT_EQ(Game::counters(*engine).killed_mon, 1);
    EXPECT_EQ(Game::counters(*engine).gold, 30);
    EXPECT_FALSE(deer);
    GameObject* root = find("DeerDead/Root");
    ASSERT_NE(root, nullptr);
    // The camera cut to the target and now looks at the body.
    EXPECT_EQ(camera().ObjectTarget.get(), root);
    EXPECT_TRUE(camera().InAction);
    EXPECT_TRUE(camera().HitTarget);
    EXPECT_FLOAT_EQ(camera().timeScaleTarget, 0.01f);
    EXPECT_FALSE(engine->world().findAllWithTag("Bullet").size());
    EXPECT_EQ(engine->world().findComponents<hit>().size(), 1u);  // the blood of the head zone
}

TEST_F(BulletTest, HeadAndBodyInOneStepBothStrikeAndTheKillCountsOnce) {
    Game::counters(*engine).damage = 150;  // 300 on the head, 150 on the body: 350 health dies whichever comes first
    camera().ActionPresets.clear();
    platform::Ref<AS_Bullet> bullet(&fire({10, 1, 30}, {10, 1, 50}));  // both zones within the first strike ray
    engine->runFrames(1);
    EXPECT_FALSE(bullet);  // struck at firing, so gone at the end of its first frame
    EXPECT_EQ(Game::counters(*engine).killed_mon, 1);
    EXPECT_EQ(Game::counters(*engine).gold, 5);
    EXPECT_LT(find("Totem")->getComponent<Status>()->hp, 1);
    EXPECT_NE(find("Totem"), nullptr);  // no dead body: it stays
    auto sounds = engine->world().findComponents<AS_SoundOnHit>();
    ASSERT_EQ(sounds.size(), 2u);  // each zone sounds
    for (AS_SoundOnHit* s : sounds) {
        ASSERT_TRUE(s->audiosource);
        EXPECT_EQ(s->audiosource->oneShotCount(), 1);
        EXPECT_EQ(s->gameObject().name, "SoundHit");
        EXPECT_EQ(s->audiosource->spatialBlend, 0) << "flat: heard at 300 m as at 30";
    }
}

TEST_F(BulletTest, StrikeAtFiringDoesNotTellThePresetItHit) {
    camera().PresetIndex = 1;
    Game::counters(*engine).damage = 150;
    fire({10, 1, 30}, {10, 1, 50});
    engine->runFrames(1);
    EXPECT_EQ(Game::counters(*engine).killed_mon, 1);
    EXPECT_FALSE(camera().HitTarget);
    EXPECT_FALSE(camera().InAction);  // no cut: the camera heard of no strike
}

TEST_F(BulletTest, WithoutDestroyWhenHitItPassesThroughUntilTheGround) {
    camera().ActionPresets.clear();
    GameObject* b = engine->instantiate(platform::TemplateRef{"Weapon/Bullet"});
    AS_Bullet& bullet = *b->getComponent<AS_Bullet>();
    bullet.DestroyWhenHit = false;
    b->transform().setPosition({10, 1, 30});
    b->transform().lookAt({10, 0.5f, 50});  // through head and body, then into the ground
    Game::counters(*engine).damage = 150;
    ObjectRef ref = b->ref();
    runUntil([&] { return !ref; }, 120);
    EXPECT_EQ(Game::counters(*engine).killed_mon, 1);
    EXPECT_FALSE(ref);
    EXPECT_LT(engine->time().time, 2.0);  // ended by the terrain, long before its life time
}

TEST_F(BulletTest, PlayerAndOwnTagArePassedThrough) {
    camera().ActionPresets.clear();
    for (const char* tag : {"Player", "Bullet"}) {
        GameObject* wall = engine->createObject(std::string("wall ") + tag);
        wall->tag = tag;
        wall->transform().setPosition({0, 1.75f, 25});  // met by a flight ray, after the look-ahead
        wall->addComponent<platform::BoxCollider>()->setSize({5, 5, 0.5f});
    }
    Game::counters(*engine).damage = 60;
    platform::Ref<AS_Bullet> bullet(&fire({0, 1.75f, 0}, deerHead()));
    runUntil([&] { return !bullet || bullet->transform().position().z > 26; });
    ASSERT_TRUE(bullet);
    EXPECT_EQ(bullet->targetLookat.get(), find("Deer/Head"));  // passing them cleared nothing
    EXPECT_EQ(bullet->hitcount, 0);
    runUntil([&] { return !bullet; });
    EXPECT_EQ(Game::counters(*engine).killed_mon, 1);
}

TEST_F(BulletTest, SameObjectIsNeverStruckTwice) {
    camera().ActionPresets.clear();
    AS_Bullet& bullet = fire({10, 1, 20}, {10, 1, 21});  // nothing within the first ray
    bullet.DestroyWhenHit = false;
    bullet.gameObject().transform().setPosition({10, 1, 38});
    bullet.RayShoot(false);
    bullet.RayShoot(false);
    EXPECT_EQ(bullet.hitcount, 2);
    EXPECT_EQ(bullet.objectHittedList.size(), 2u);
    EXPECT_TRUE(bullet.hittedObjectCheck(*find("Totem/Head")));
    EXPECT_FALSE(bullet.hittedObjectCheck(*find("Totem")));
}

TEST_F(BulletTest, StrikeRayShrinksWithTheTimeScaleDownToHalfAMetre) {
    camera().ActionPresets.clear();
    Game::counters(*engine).damage = 0;
    struct Case {
        float timeScale, gap;
        bool struck;
    };
    const Case cases[] = {{1, 19.5f, true}, {1, 20.5f, false}, {0.1f, 1.9f, true},
                          {0.1f, 2.1f, false}, {0.01f, 0.45f, true}, {0.01f, 0.55f, false}};
    for (const Case& c : cases) {
        // The head's front is at z = 39.5; the bullet waits `gap` short of it.
        AS_Bullet& bullet = fire({10, 1, 39.5f - c.gap}, {10, 1, 50});
        engine->time().setTimeScale(c.timeScale);
        bullet.RayShoot(false);
        EXPECT_EQ(bullet.hitcount > 0, c.struck) << c.timeScale << " at " << c.gap;
        engine->time().setTimeScale(1);
        engine->runFrames(1);
    }
}

TEST_F(BulletTest, ShownOnlyBeyondFiveMetresFromTheMainCamera) {
    camera().ActionPresets.clear();
    for (auto [gap, shown] : {std::pair{5.0f, false}, {5.05f, true}}) {
        GameObject* b = engine->instantiate(platform::TemplateRef{"Weapon/Bullet"});
        b->getComponent<platform::Rigidbody>()->setUseGravity(false);
        b->getComponent<AS_Bullet>()->ForceShoot = 0;
        b->transform().setPosition({gap, 1.6f, 0});  // level with the scope camera
        b->transform().lookAt({100, 1.6f, 0});
        engine->runFrames(1);
        EXPECT_EQ(b->getComponentInChildren<platform::MeshRenderer>(true)->enabled(), shown) << gap;
        engine->remove(*b);
    }
}

}  // namespace
