// The range's terrain stands on the ground it draws, and each survival map draws the ground it
// stands on (its heights are kept once, the collider's): a ray straight down meets the
// collider where the drawn hills are, and a terrain with nothing drawn says so.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/presentation/presentation.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

TEST(TerrainGround, RaysMeetTheHillsThePlayerSees) {
    testing_support::TempDir dir;
    testing_support::TestEngineOptions o;
    o.dataDir = dir.path();
    auto engine = testing_support::makeEngine(o);
    ASSERT_TRUE(engine->loadSceneNow("start").ok());
    engine->runFrames(1);
    ASSERT_TRUE(engine->loadSceneNow("range").ok());
    engine->runFrames(1);
    auto* drawn = engine->world().find("Terrain")->getComponent<TerrainRenderer>();
    auto* physics = engine->findSystem<PhysicsWorld>();
    for (Vec3 at : {Vec3{37, 0, 212}, Vec3{-120, 0, 40}, Vec3{200, 0, 444}, Vec3{-5, 0, 90}}) {
        auto hit = physics->raycast(at + Vec3{0, 50, 0}, {0, -1, 0});
        ASSERT_TRUE(hit.has_value()) << at.x << "," << at.z;
        ASSERT_EQ(hit->object.get(), &drawn->gameObject()) << at.x << "," << at.z;
        EXPECT_NEAR(hit->point.y, drawn->heightAt(at), 0.15f) << at.x << "," << at.z;
    }
}

class MapTerrain : public ::testing::TestWithParam<const char*> {};

TEST_P(MapTerrain, DrawsTheHeightsItsColliderKeeps) {
    testing_support::TempDir dir;
    testing_support::TestEngineOptions o;
    o.dataDir = dir.path();
    auto engine = testing_support::makeEngine(o);
    ASSERT_TRUE(engine->loadSceneNow(GetParam()).ok());
    engine->runFrames(1);
    GameObject* terrain = engine->world().find("Terrain");
    ASSERT_NE(terrain, nullptr);
    auto* drawn = terrain->getComponent<TerrainRenderer>();
    const Heightfield& ground = terrain->getComponent<TerrainCollider>()->heightfield();
    const TerrainData& data = drawn->data();
    EXPECT_EQ(data.resolution + 1, ground.resolution);
    EXPECT_EQ(data.size.x, ground.size.x);
    EXPECT_EQ(data.size.z, ground.size.y);
    EXPECT_FLOAT_EQ(*std::max_element(data.heights.begin(), data.heights.end()), 1) << "the highest sample is the top";
    // At grid samples (8 m apart from the corner) both read the sample itself.
    Vec3 corner = terrain->transform().position();
    for (Vec3 at : {Vec3{0, 0, 56}, Vec3{-152, 0, 248}, Vec3{240, 0, 416}, Vec3{-328, 0, 560}}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.z);
        EXPECT_NEAR(drawn->heightAt(at), corner.y + ground.heightAt(at.x - corner.x, at.z - corner.z), 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(SurvivalMaps, MapTerrain, ::testing::Values("game_survival", "SM2", "SM3"));

TEST(TerrainGround, WithoutADrawnTerrainItSaysSo) {
    auto engine = testing_support::makeEngine();
    GameObject* o = engine->createObject("Bare");
    o->addComponent<TerrainGround>();
    EXPECT_TRUE(engine->log().contains("TerrainGround on 'Bare' has no TerrainRenderer to follow"));
    EXPECT_EQ(o->getComponent<TerrainCollider>(), nullptr);
}

}  // namespace
