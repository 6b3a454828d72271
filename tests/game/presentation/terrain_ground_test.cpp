// The range's terrain stands on the ground it draws: a ray straight down meets the collider
// where the drawn hills are, and a terrain with nothing drawn says so.
#include <gtest/gtest.h>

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

TEST(TerrainGround, WithoutADrawnTerrainItSaysSo) {
    auto engine = testing_support::makeEngine();
    GameObject* o = engine->createObject("Bare");
    o->addComponent<TerrainGround>();
    EXPECT_TRUE(engine->log().contains("TerrainGround on 'Bare' has no TerrainRenderer to follow"));
    EXPECT_EQ(o->getComponent<TerrainCollider>(), nullptr);
}

}  // namespace
