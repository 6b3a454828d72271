// Hit zones and the sounds of the shot: the damage and throw each zone hands to the target,
// zones without a Status, hit-sound pitch under slow motion, cartridge cases, homing and a
// bullet's time-out.
#include "tests/game/weapon/range_fixture.h"

namespace {

using platform::GameObject;
using platform::Vec3;

class HitZoneTest : public RangeTest {
protected:
    // A zone of type Z on a fresh object whose root carries a Status of 10000 health.
    template <class Z>
    Z& zoneOnTarget(Status*& status) {
        GameObject* root = engine->createObject("target");
        status = root->addComponent<Status>();
        status->hp = 10000;
        GameObject* shape = engine->createObject("shape", root);
        Z& zone = *shape->addComponent<Z>();
        zone.RootObject = root->ref();
        zone.Sounds = {platform::AudioClipRef{}};
        zone.Sounds[0].name = "quarry/hit_body";
        return zone;
    }
    AS_Bullet& bulletAlongX() {
        GameObject* b = engine->createObject("bullet");
        b->transform().lookAt({1, 0, 0});
        return *b->addComponent<AS_Bullet>();
    }
    std::size_t soundCount() { return engine->world().findComponents<AS_SoundOnHit>().size(); }
};

TEST_F(HitZoneTest, ZonesHandTheirDamageAndThrowToTheRoot) {
    struct Case {
        const char* zone;
        int damage;
        float throwSpeed;
    };
    Game::counters(*engine).damage = 150;
    for (Case c : {Case{"Hit_Body", 150, 100}, Case{"Hit_Head", 300, 300}, Case{"Hit_Normal", 0, 0}}) {
        Status* status = nullptr;
        AS_BulletHiter* zone = nullptr;
        if (c.zone == std::string("Hit_Body")) zone = &zoneOnTarget<Hit_Body>(status);
        else if (c.zone == std::string("Hit_Head")) zone = &zoneOnTarget<Hit_Head>(status);
        else zone = &zoneOnTarget<Hit_Normal>(status);
        std::size_t soundsBefore = soundCount();
        platform::RaycastHit hitRecord;
        hitRecord.point = {3, 2, 1};
        zone->OnHit(hitRecord, bulletAlongX());
        EXPECT_EQ(10000 - status->hp, c.damage) << c.zone;
        EXPECT_NEAR(distance(status->velositydamage, Vec3{c.throwSpeed, 0, 0}), 0, 1e-3f) << c.zone;
        ASSERT_EQ(soundCount(), soundsBefore + 1) << c.zone;
        AS_SoundOnHit* sound = engine->world().findComponents<AS_SoundOnHit>().back();
        EXPECT_EQ(sound->transform().position(), hitRecord.point) << c.zone;
    }
}

TEST_F(HitZoneTest, ZoneWithoutStatusOnlySoundsAndRootDefaultsToItsOwnObject) {
    GameObject* post = engine->createObject("post");
    Hit_Body& zone = *post->addComponent<Hit_Body>();
    EXPECT_EQ(zone.RootObject.get(), post);
    zone.OnHit(platform::RaycastHit{}, bulletAlongX());
    EXPECT_EQ(soundCount(), 1u);
}

TEST_F(HitZoneTest, HitSoundPitchFollowsTheTimeScaleButNotBelowHalf) {
    engine->remove(*find("ActionCamera"));  // it would ease the time scale back to 1
    engine->runFrames(1);
    Status* status = nullptr;
    Hit_Body& zone = zoneOnTarget<Hit_Body>(status);
    for (auto [scale, pitch] : {std::pair{1.0f, 1.0f}, {0.7f, 0.7f}, {0.3f, 0.5f}, {0.01f, 0.5f}}) {
        engine->time().setTimeScale(scale);
        zone.AddAudio({0, 0, 0});
        engine->runFrames(1);
        AS_SoundOnHit* sound = engine->world().findComponents<AS_SoundOnHit>().back();
        ASSERT_TRUE(sound->audiosource);
        EXPECT_FLOAT_EQ(sound->audiosource->pitch, pitch) << scale;
        EXPECT_EQ(sound->audiosource->oneShotCount(), 1) << scale;
    }
    engine->time().setTimeScale(1);
    zone.Sounds.clear();  // no clips: silent, and no error
    zone.AddAudio({0, 0, 0});
    engine->runFrames(1);
    EXPECT_FALSE(engine->world().findComponents<AS_SoundOnHit>().back()->audiosource);
}

TEST_F(HitZoneTest, SoundObjectsAndHitEffectsGoOnTheirTimers) {
    camera().ActionPresets.clear();  // full speed throughout
    Game::counters(*engine).damage = 60;
    platform::ObjectRef bullet = fire({0, 1.75f, 0}, deerHead()).gameObject().ref();
    runUntil([&] { return !bullet; });
    ASSERT_EQ(soundCount(), 1u);
    ASSERT_NE(find("Blood"), nullptr);
    double struck = engine->time().time;
    runUntil([&] { return soundCount() == 0; });
    EXPECT_NEAR(engine->time().time - struck, 3.0, 0.05);
    EXPECT_EQ(find("Blood"), nullptr);  // its own `hit` timer (1 s) ends it before the 5 s removal
}

TEST_F(HitZoneTest, CartridgeCaseSoundsAndPuffsAtEachLanding) {
    for (bool withClips : {true, false}) {
        GameObject* shell = engine->createObject("Shell");
        shell->transform().setPosition({5, 0.6f, 5});
        shell->addComponent<platform::Rigidbody>();
        shell->addComponent<platform::SphereCollider>()->setRadius(0.05f);
        ShellDrop& drop = *shell->addComponent<ShellDrop>();
        ASSERT_NE(shell->getComponent<platform::AudioSource>(), nullptr);  // brought with it
        if (withClips) drop.Sounds = {platform::AudioClipRef(engine->findSystem<platform::Audio>()->clip("quarry/hit_head"))};
        drop.ParticleHit = platform::TemplateRef{"Quarry/Dust"};
        int frames = runUntil([&] { return find("Dust") != nullptr; }, 120);  // the landing's puff
        EXPECT_GT(frames, 10);  // it fell first
        EXPECT_LT(frames, 120);
        EXPECT_EQ(bool(drop.audiosource), withClips);
        EXPECT_EQ(shell->getComponent<platform::AudioSource>()->oneShotCount() > 0, withClips);
        engine->remove(*shell);
        engine->runFrames(200);
    }
}

TEST_F(HitZoneTest, HomingBulletSteersIntoItsLookTarget) {
    for (bool locked : {false, true}) {
        SetUp();
        camera().ActionPresets.clear();
        Game::counters(*engine).damage = 60;
        AS_Bullet& bullet = fire({0, 1.75f, 0}, deerHead() + Vec3{4, 0, 0});  // aimed 4 m wide
        bullet.TargetLocked = locked;
        bullet.targetLookat = find("Deer/Head")->ref();
        platform::ObjectRef ref = bullet.gameObject().ref();
        runUntil([&] { return !ref; });
        EXPECT_EQ(Game::counters(*engine).killed_mon, locked ? 1 : 0) << "locked " << locked;
    }
}

TEST_F(HitZoneTest, TimedOutBulletDoesNotTellItsPreset) {
    camera().PresetIndex = 1;
    AS_Bullet& bullet = fire({0, 1.75f, 0}, deerHead());
    bullet.LifeTime = 0;  // gone at the end of its first frame, before it reaches the deer
    engine->runFrames(1);
    EXPECT_EQ(Game::counters(*engine).killed_mon, 0);
    EXPECT_TRUE(camera().Detected);  // the look-ahead announced the deer and nobody took it back
}

}  // namespace
