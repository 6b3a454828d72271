// The survival maps and their quarry as stored: where the monsters start and what stands
// between them and the player, where the ammunition lands, and that every monster stands on
// the ground, can be hit on the body and the head, and breaks apart when it dies.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/quarry/quarry.h"
#include "game/weapon/weapon.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

namespace {

using platform::GameObject;
using platform::TemplateRef;
using platform::Vec3;

constexpr const char* kScenes[] = {"game_survival", "SM2", "SM3"};
constexpr const char* kRoster[] = {"Quarry/Imp",   "Quarry/Hound", "Quarry/Ghoul",  "Quarry/Orc",
                                   "Quarry/Troll", "Quarry/Golem", "Quarry/Cyclops"};

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// How far two rotations are apart: 1 when they are the same.
float sameness(platform::Quat a, platform::Quat b) { return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w); }

// The map's ground straight below (x, z), whatever stands on it.
std::optional<float> groundAt(platform::PhysicsWorld& physics, float x, float z) {
    for (const platform::RaycastHit& hit : physics.raycastAll(Vec3{x, 500, z}, Vec3{0, -1, 0}, 1000))
        if (hit.object.get() == physics.terrainObject()) return hit.point.y;
    return std::nullopt;
}

class SurvivalMap : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.dataDir = dir.path();
        engine = testing_support::makeEngine(o);
        platform::Status loaded = engine->loadSceneNow(GetParam());
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        engine->runFrames(2);
        physics = engine->findSystem<platform::PhysicsWorld>();
        player = engine->world().find("Player");
        ASSERT_NE(player, nullptr);
    }
    std::vector<GameObject*> childrenOf(const std::string& name) {
        std::vector<GameObject*> out;
        if (GameObject* o = engine->world().find(name))
            for (platform::Transform* t : o->transform().children()) out.push_back(&t->gameObject());
        return out;
    }
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::PhysicsWorld* physics = nullptr;
    GameObject* player = nullptr;
};

// Monsters start 150 m to 400 m out, just above the ground; walking at the goal they meet the
// dead line first, while a bullet fired at them from the player passes through it.
TEST_P(SurvivalMap, SpawnPointsLieOutOnTheGroundBehindTheDeadLine) {
    GameObject* goal = engine->world().find("Monster_TargetPos");
    ASSERT_NE(goal, nullptr);
    auto spawns = childrenOf("SpawnPoints");
    ASSERT_GE(spawns.size(), 2u);
    Vec3 eye = player->transform().position();
    for (GameObject* spawn : spawns) {
        SCOPED_TRACE(spawn->name);
        Vec3 p = spawn->transform().position();
        float out = flatDistance(p, eye);
        EXPECT_GE(out, 150);
        EXPECT_LE(out, 400);
        auto ground = groundAt(*physics, p.x, p.z);
        ASSERT_TRUE(ground.has_value());
        EXPECT_NEAR(*ground, p.y - 0.5f, 0.3f);

        // Where the straight walk to the goal crosses the line, the line's wall stands.
        Vec3 g = goal->transform().position();
        float lineZ = engine->world().find("DeadLine")->transform().position().z;
        float t = (p.z - lineZ) / (p.z - g.z);
        Vec3 crossing = p + (g - p) * t;
        auto met = physics->raycast(Vec3{crossing.x, 50, lineZ}, Vec3{0, -1, 0}, 100);
        ASSERT_TRUE(met.has_value());
        EXPECT_EQ(met->object->name, "DeadLine");
        EXPECT_GT(met->point.y, *groundAt(*physics, crossing.x, lineZ) + 2.5f) << "the wall is lower than a monster";

        Vec3 shot = p + Vec3{0, 1, 0} - eye;
        for (const platform::RaycastHit& hit : physics->raycastAll(eye, shot.normalized(), shot.length(), AS_Bullet::ignoreWalkThru))
            EXPECT_NE(hit.object->name, "DeadLine");
    }
}

// Each of the three drop points lets a box of rounds come to rest on the firing platform, a
// step from the player.
TEST_P(SurvivalMap, AmmunitionDropsLandOnThePlatformBesideThePlayer) {
    auto drops = childrenOf("ItemMaker");
    ASSERT_EQ(drops.size(), 3u);
    std::vector<GameObject*> boxes;
    for (GameObject* drop : drops) {
        Vec3 p = drop->transform().position();
        EXPECT_LT(flatDistance(p, player->transform().position()), 3.0f) << drop->name;
        boxes.push_back(engine->instantiate(TemplateRef{"Quarry/AmmoBox"}, p, platform::Quat{}));
        ASSERT_NE(boxes.back(), nullptr);
        EXPECT_EQ(boxes.back()->tag, "item_bullet");
    }
    testing_support::runGameSeconds(*engine, 2.0);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        Vec3 rest = boxes[i]->transform().position();
        EXPECT_NEAR(rest.y, 0.5f + 0.175f, 0.1f) << drops[i]->name;
        EXPECT_LT(flatDistance(rest, drops[i]->transform().position()), 0.5f) << drops[i]->name;
    }
}

// Ambient animals never end a hunt: nothing on the map but the monsters is tagged "Enemy".
TEST_P(SurvivalMap, NothingOnTheMapIsAnEnemyBeforeTheMonstersCome) {
    EXPECT_TRUE(engine->world().findAllWithTag("Enemy").empty());
    EXPECT_FALSE(engine->world().findAllWithTag("Bird").empty());
}

// A keep-alive spawner counts the objects that carry its template's tag: each ambient animal
// must count once, and as something other than a monster.
TEST(AmbientAnimals, CountOnceAndAreNoEnemies) {
    testing_support::TempDir dir;
    testing_support::TestEngineOptions o;
    o.dataDir = dir.path();
    auto engine = testing_support::makeEngine(o);
    for (const char* path : {"Quarry/Stag", "Quarry/Goat", "Quarry/Hare", "Quarry/Crow"}) {
        SCOPED_TRACE(path);
        GameObject* animal = engine->instantiate(TemplateRef{path});
        ASSERT_NE(animal, nullptr);
        EXPECT_NE(animal->tag, "Enemy");
        EXPECT_NE(animal->tag, "Untagged");
        EXPECT_EQ(engine->world().findAllWithTag(animal->tag).size(), 1u);
        ASSERT_NE(animal->getComponent<Status>(), nullptr);
        EXPECT_FALSE(animal->getComponentsInChildren<Hit_Head>().empty());
        engine->remove(*animal);
        engine->runFrames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, SurvivalMap, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param); });

// The roster, dropped on the first map's flat ground behind the firing position.
class Roster : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.dataDir = dir.path();
        engine = testing_support::makeEngine(o);
        ASSERT_TRUE(engine->loadSceneNow("game_survival").ok());
        engine->runFrames(1);
        physics = engine->findSystem<platform::PhysicsWorld>();
        monster = engine->instantiate(TemplateRef{GetParam()}, Vec3{0, 0.3f, -11}, platform::Quat{});
        ASSERT_NE(monster, nullptr);
        // Standing still: a quick one would otherwise be at the player's feet before it is looked at.
        if (auto* follow = monster->getComponent<Monster_Follow>()) follow->setEnabled(false);
    }
    // What a ray across the monster from its left meets first at `height` above its feet.
    AS_BulletHiter* zoneStruckAt(float height, float forward) {
        Vec3 target = monster->transform().position() + Vec3{0, height, forward};
        auto hit = physics->raycast(target - Vec3{8, 0, 0}, Vec3{1, 0, 0}, 16, AS_Bullet::ignoreWalkThru);
        if (!hit || !hit->object) return nullptr;
        return hit->object->getComponent<AS_BulletHiter>();
    }
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::PhysicsWorld* physics = nullptr;
    GameObject* monster = nullptr;
    Vec3 at;
};

TEST_P(Roster, StandsOnTheGroundAndIsHitOnBodyAndHead) {
    EXPECT_EQ(monster->tag, "Enemy");
    ASSERT_NE(monster->getComponent<platform::Rigidbody>(), nullptr);
    ASSERT_NE(monster->getComponent<platform::Collider>(), nullptr);
    testing_support::runGameSeconds(*engine, 1.5);
    Vec3 feet = monster->transform().position();
    auto ground = groundAt(*physics, feet.x, feet.z);
    ASSERT_TRUE(ground.has_value());
    EXPECT_NEAR(feet.y, *ground, 0.25f) << "feet above (or below) the ground";

    GameObject* head = monster->transform().find("Head") ? &monster->transform().find("Head")->gameObject() : nullptr;
    ASSERT_NE(head, nullptr);
    Vec3 headAt = head->transform().position() - feet;
    AS_BulletHiter* headZone = zoneStruckAt(headAt.y, headAt.z);
    ASSERT_NE(headZone, nullptr);
    EXPECT_NE(dynamic_cast<Hit_Head*>(headZone), nullptr);
    EXPECT_EQ(headZone->RootObject.get(), monster);
    AS_BulletHiter* bodyZone = zoneStruckAt(headAt.y * 0.5f, 0);
    ASSERT_NE(bodyZone, nullptr);
    EXPECT_NE(dynamic_cast<Hit_Body*>(bodyZone), nullptr);
    EXPECT_EQ(bodyZone->RootObject.get(), monster);
}

TEST_P(Roster, WalksOnItsJointsAndBreaksApartWhenKilled) {
    platform::Transform* hip = monster->transform().find("HipL");
    if (!hip) hip = monster->transform().find("HipFL");
    ASSERT_NE(hip, nullptr);
    platform::Quat start = hip->localRotation;
    engine->runFrames(7);
    EXPECT_LT(sameness(start, hip->localRotation), 0.9999f) << "the walk does not swing the legs";

    auto* status = monster->getComponent<Status>();
    ASSERT_NE(status, nullptr);
    const std::string name = monster->name;
    platform::ObjectRef alive = monster->ref();
    status->ApplyDamage(status->hp, Vec3{0, 0, -300});
    engine->runFrames(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(testing_support::liveRootsNamed(*engine, name), 0);
    std::string deadName = std::string(GetParam()).substr(std::string("Quarry/").size()) + "Dead";
    GameObject* body = engine->world().find(deadName);
    ASSERT_NE(body, nullptr);
    auto spread = [&] {  // each part's distance from the torso
        std::vector<float> out;
        Vec3 torso = body->transform().find("Root")->position();
        for (platform::Transform* part : body->transform().children()) out.push_back(platform::distance(part->position(), torso));
        return out;
    };
    std::vector<float> before = spread();
    testing_support::runGameSeconds(*engine, 1.5);
    std::vector<float> after = spread();
    float moved = 0;
    for (std::size_t i = 0; i < before.size(); ++i) moved = std::max(moved, std::abs(after[i] - before[i]));
    EXPECT_GT(moved, 0.2f) << "the parts stay together";
}

INSTANTIATE_TEST_SUITE_P(Monsters, Roster, ::testing::ValuesIn(kRoster), [](const auto& info) {
    return std::string(info.param).substr(std::string("Quarry/").size());
});

}  // namespace
