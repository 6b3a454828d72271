// The range's targets as stored: what every target carries (health, body and head zones
// pointing at it, a dead body whose parts match and fly), where they stand, the rail walkers,
// and the hit sounds made in code.
#include <gtest/gtest.h>

#include <set>

#include "game/quarry/quarry.h"
#include "game/weapon/weapon.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

namespace {

using platform::GameObject;
using platform::TemplateRef;

// Each test gets a fresh engine and its own copy of the Range/Targets template, so removing or
// moving objects in one test cannot affect another.
class TargetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.assetDir = testing_support::testData("game/quarry");
        o.audio = true;
        engine = testing_support::makeEngine(o);
        audio = engine->findSystem<platform::Audio>();
        targets = engine->instantiate(TemplateRef{"Range/Targets"});
        // A fatal failure in SetUp keeps the test body from running, so the tests can use targets
        // without a null check.
        ASSERT_NE(targets, nullptr);
    }
    // Takes direct children alone: each is one whole target, and its body parts and zones lie
    // below it.
    std::vector<GameObject*> all() {
        std::vector<GameObject*> out;
        for (platform::Transform* t : targets->transform().children()) out.push_back(&t->gameObject());
        return out;
    }
    std::unique_ptr<platform::Engine> engine;
    platform::Audio* audio = nullptr;
    GameObject* targets = nullptr;
};

// Looks one level down and returns a set, so the order of the parts does not matter and two parts
// with one name count once.
std::set<std::string> partNames(const GameObject& o) {
    std::set<std::string> names;
    for (platform::Transform* t : o.transform().children()) names.insert(t->gameObject().name);
    return names;
}

TEST_F(TargetsTest, EveryTargetHasHealthBothZonesAndAMatchingDeadBody) {
    // Without this floor an empty template would pass, since the loop below would have nothing to
    // check.
    ASSERT_GE(all().size(), 10u);
    for (GameObject* target : all()) {
        SCOPED_TRACE(target->name);
        auto* status = target->getComponent<Status>();
        ASSERT_NE(status, nullptr);
        EXPECT_GT(status->hp, 0);
        EXPECT_GT(status->gold, 0);
        auto bodies = target->getComponentsInChildren<Hit_Body>();
        auto heads = target->getComponentsInChildren<Hit_Head>();
        ASSERT_EQ(bodies.size(), 1u);
        ASSERT_EQ(heads.size(), 1u);
        // The two zone types are cast to their common base so that one list can hold both and one
        // loop can check them.
        for (AS_BulletHiter* zone : {static_cast<AS_BulletHiter*>(bodies[0]), static_cast<AS_BulletHiter*>(heads[0])}) {
            EXPECT_EQ(zone->RootObject.get(), target);
            EXPECT_NE(zone->getComponent<platform::Collider>(), nullptr);
            EXPECT_FALSE(zone->Sounds.empty());
            EXPECT_FALSE(zone->ParticleHit.empty());
        }
        GameObject* dead = engine->instantiate(status->deadbody);
        ASSERT_NE(dead, nullptr);
        EXPECT_EQ(partNames(*dead), partNames(*target));  // the pose copy reaches every part
        EXPECT_TRUE(partNames(*dead).count("Root"));
        for (platform::Transform* part : dead->transform().children())
            EXPECT_NE(part->gameObject().getComponent<platform::Rigidbody>(), nullptr) << part->gameObject().name;
        // Removed before the next target's turn, so dead bodies do not pile up in the world during
        // the loop.
        engine->remove(*dead);
    }
}

TEST_F(TargetsTest, TargetsStandFromFiftyToFourHundredMetresSomeOnRails) {
    // With no targets nearest would stay at 1e9 and pass its check, but farthest would stay at 0
    // and fail the 390 one.
    float nearest = 1e9f, farthest = 0;
    int onRails = 0;
    for (GameObject* target : all()) {
        platform::Vec3 p = target->transform().position();
        // Distance over the ground, with height left out: x = 30 and z = 40 give 50, whatever y
        // is.
        float range = std::sqrt(p.x * p.x + p.z * p.z);
        nearest = std::min(nearest, range);
        farthest = std::max(farthest, range);
        EXPECT_GT(p.z, 0) << target->name;  // in front of the firing position
        if (target->getComponent<RailMover>()) ++onRails;
    }
    EXPECT_GE(nearest, 50.0f);
    EXPECT_LE(farthest, 401.0f);
    EXPECT_GE(farthest, 390.0f);
    EXPECT_GE(onRails, 3);
}

TEST_F(TargetsTest, HitSoundsAreMadeInCodeWhenTheTargetsArrive) {
    auto body = audio->clip("quarry/hit_body");
    auto head = audio->clip("quarry/hit_head");
    ASSERT_TRUE(body && head);
    EXPECT_GT(body->length(), 0.1f);
    EXPECT_GT(head->length(), 0.1f);
    EXPECT_NE(body->samples(), head->samples());
}

}  // namespace
