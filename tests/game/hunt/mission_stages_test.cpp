// The mission hunt as stored, stage by stage: each stage of the campaign (1 to 24) has its
// layout placed on its map with nothing of survival's or another stage's, its makers stand
// ready with spawn points on the map's ground in the player's sight, and its first monster
// comes out and walks toward the dead line. Stage 0, the stored default, places the first map
// alone.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/hunt/hunt.h"
#include "game/quarry/quarry.h"
#include "game/weapon/weapon.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

// Stage 8 is the last on SM1, 9 the first on SM2, 16 its last and 17 the first on SM3. Stage 0
// falls to SM1 too.
const char* mapRoot(int stage) { return stage <= 8 ? "SM1" : stage <= 16 ? "SM2" : "SM3"; }

// The mission hunt of the fixture's stage after the start scene, two frames in.
class MissionHunt : public ::testing::Test {
protected:
    // Called from SetUp, when the derived fixture is fully built, so the override answers; a call
    // from this class's constructor could not reach it.
    virtual int stage() const = 0;
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.dataDir = dir.path();
        engine = testing_support::makeEngine(o);
        ASSERT_TRUE(engine->loadSceneNow("start").ok());
        engine->runFrames(1);
        // Stored after the start scene has run its frame, so nothing that scene writes can replace
        // the stage before the hunt loads.
        engine->prefs().setInt("stage", stage());
        ASSERT_TRUE(engine->loadSceneNow("game_mission").ok());
        engine->runFrames(2);
        physics = engine->findSystem<PhysicsWorld>();
    }
    void TearDown() override {
        engine.reset();
    }
    // The terrain straight below (x, z).
    std::optional<float> groundAt(float x, float z) {
        // The ray runs from y = 500 down to -500 and all its hits are searched, because something
        // standing on the terrain may be struck first. A point with no terrain under it gives
        // nullopt.
        for (const RaycastHit& hit : physics->raycastAll(Vec3{x, 500, z}, Vec3{0, -1, 0}, 1000))
            if (hit.object.get() == physics->terrainObject()) return hit.point.y;
        return std::nullopt;
    }
    GameObject* layoutRoot() {
        for (GameObject* root : engine->world().roots())
            if (root->name == "Stage" + std::to_string(stage()) && root->activeInHierarchy()) return root;
        return nullptr;
    }

    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
    PhysicsWorld* physics = nullptr;
};

class MissionStage : public MissionHunt, public ::testing::WithParamInterface<int> {
protected:
    int stage() const override { return GetParam(); }
};

class StoredDefaultStage : public MissionHunt {
protected:
    int stage() const override { return 0; }
};

TEST_P(MissionStage, ItsLayoutAloneStandsOnItsMapWithMakersReadyInSight) {
    const int stage = GetParam();
    EXPECT_EQ(testing_support::liveRootsNamed(*engine, mapRoot(stage)), 1);
    GameObject* layout = layoutRoot();
    ASSERT_NE(layout, nullptr) << "stage " << stage << " placed no layout";
    // rfind with position 0 is a prefix test. The stage's own layout is excepted by pointer, not
    // by name, so a second copy of it would fail as well.
    for (GameObject* root : engine->world().roots())
        EXPECT_FALSE(root->name.rfind("Stage", 0) == 0 && root != layout) << root->name << " is another stage's";
    EXPECT_EQ(engine->world().find("Mission")->getComponent<hunting_ammo>()->killTarget(), hunting_ammo::stage(stage)->killTarget);

    auto makers = engine->world().findComponents<Monmaker>();
    ASSERT_FALSE(makers.empty());
    Vec3 eye = engine->world().findWithTag("MainCamera")->transform().position();
    for (Monmaker* maker : makers) {
        SCOPED_TRACE(maker->gameObject().name);
        EXPECT_TRUE(maker->isActiveAndEnabled()) << "a maker that steps aside makes no monsters";
        // Climbs to the root, since a maker may sit at any depth in the layout.
        const Transform* top = &maker->transform();
        while (top->parent()) top = top->parent();
        EXPECT_EQ(top, &layout->transform()) << "a maker that is not the stage's";
        for (const TemplateRef& monster : maker->monster) EXPECT_TRUE(engine->templateExists(monster.path)) << monster.path;
        for (const ObjectRef& point : maker->pos_monmake) {
            ASSERT_TRUE(point);
            Vec3 p = point->transform().position();
            auto ground = groundAt(p.x, p.z);
            ASSERT_TRUE(ground.has_value()) << point->name << " is off the map";
            // The point should float about 0.5 above the terrain, give or take 0.4: for a point at
            // y = 12.5 the ground may lie from 11.6 to 12.4.
            EXPECT_NEAR(*ground, p.y - 0.5f, 0.4f) << point->name;
            // Distance from the world's origin on the ground plane; height is left out.
            float out = std::hypot(p.x, p.z);
            EXPECT_GE(out, 120) << point->name;
            EXPECT_LE(out, 400) << point->name;
            // The head of the maker's smallest kind (its first template) standing there can be
            // shot at: the ground leaves the line open.
            GameObject* monster = engine->instantiate(maker->monster.front(), p, Quat{});
            ASSERT_NE(monster, nullptr);
            auto heads = monster->getComponentsInChildren<Hit_Head>();
            ASSERT_FALSE(heads.empty());
            Vec3 line = heads.front()->transform().position() - eye;
            // The ray stops at the head's distance, so ground behind the monster cannot count, and
            // it uses the bullet's own mask.
            auto hit = physics->raycast(eye, line.normalized(), line.length(), AS_Bullet::ignoreWalkThru);
            // Only terrain as the first hit fails. No hit at all passes, and so does the monster's
            // body or another object in the way.
            EXPECT_FALSE(hit && hit->object.get() == physics->terrainObject()) << point->name << " is behind the ground";
            // Removed before the next point is tried, so that probes do not pile up in each
            // other's line. No frame runs in between, so the monster has not moved from its point.
            engine->remove(*monster);
        }
    }
    EXPECT_FALSE(engine->world().findComponents<Item_Maker>().empty()) << "no ammunition comes";
}

TEST_P(MissionStage, ItsFirstMonsterComesOutAndWalksToTheLine) {
    GameObject* monster = nullptr;
    // At most 900 frames, 15 s at 60 a second, one at a time so that the monster is caught in the
    // frame it appears.
    for (int n = 0; n < 60 * 15 && !monster; ++n) {
        engine->runFrames(1);
        auto enemies = engine->world().findAllWithTag("Enemy");
        for (GameObject* e : enemies)
            if (e->getComponent<Monster_Follow>()) monster = e;
    }
    ASSERT_NE(monster, nullptr) << "no monster in 15 s";
    float before = monster->transform().position().z;
    testing_support::runGameSeconds(*engine, 2.0);
    ASSERT_TRUE(monster->ref());
    // The dead line lies toward lower z, so walking there means losing more than 2 units in 2 s,
    // over 1 unit a second on average.
    EXPECT_LT(monster->transform().position().z, before - 2.0f) << "it stands still";
    EXPECT_EQ(Game::counters(*engine).game_state, Game::kPlaying);
}

TEST_F(StoredDefaultStage, PlaysTheFirstMapAloneWithItsFiveRounds) {
    EXPECT_EQ(testing_support::liveRootsNamed(*engine, "SM1"), 1);
    for (GameObject* root : engine->world().roots()) EXPECT_NE(root->name.rfind("Stage", 0), 0u) << root->name;
    // The makers come with a stage's layout, so stage 0, which has none, must have no makers
    // either.
    EXPECT_TRUE(engine->world().findComponents<Monmaker>().empty());
    EXPECT_EQ(Game::counters(*engine).ammo, 5);
}

// Range leaves out its end, so this runs stages 1 to 24. Stage 0 has a fixture of its own because
// the layout checks cannot hold for it.
INSTANTIATE_TEST_SUITE_P(Campaign, MissionStage, ::testing::Range(1, 25),
                         [](const auto& info) { return "Stage" + std::to_string(info.param); });

}  // namespace
