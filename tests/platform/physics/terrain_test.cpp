// Terrain: the heightfield data, the ground found under a point, and scenes without terrain.
#include "tests/platform/physics/physics_fixture.h"

using namespace platform;
using physics_test::PhysicsTest;

namespace {

// Checks the heightfield's own arithmetic first and then the physics terrain built from it. The
// plain Heightfield tests need no engine: they compare heightAt(), samples() and validate() with
// known values, mostly starting from this small grid. The TerrainTest cases then use heightAt() as
// the reference for ray hits, ground probes and resting capsules, converting world positions into
// the terrain's frame before each lookup. An error in heightAt() would therefore mislead those
// tests too, which is why it is pinned down separately.
Heightfield grid3x3() {
    Heightfield f;
    f.size = {20, 20};
    f.resolution = 3;
    // x advances within a row and z from row to row, 10 units per sample. Every height but the
    // last equals x / 10 + 3z / 10; the 9 breaks that plane, so only the last cell can tell its
    // two triangles apart.
    f.heights = {0, 1, 2,   // z = 0
                 3, 4, 5,   // z = 10
                 6, 7, 9};  // z = 20
    return f;
}

TEST(Heightfield, HeightsFollowTheTwoTrianglesOfEachCell) {
    Heightfield f = grid3x3();
    struct Case {
        float x, z, height;
    };
    // A cell is split along the line where its x and z fractions add up to 1. At (17, 17) both are
    // 0.7, so the upper triangle counts down from the corner 9: 9 - 0.3 * 2 - 0.3 * 4 = 7.2, where
    // the lower plane would give 6.8. At (12, 18) the fractions are 0.2 and 0.8, and both planes
    // give 6.6.
    const Case cases[] = {
        {0, 0, 0},        {20, 20, 9},       {10, 10, 4},  // samples
        {3, 3, 1.2f},                                      // lower triangle of the first cell
        {17, 17, 7.2f},                                    // upper triangle: the (x1, z1) corner's
        {13, 13, 5.2f},   {12, 18, 6.6f},                  // lower, and on the split
        {-5, 0, 0},       {25, 20, 9},       {10, 40, 7},  // outside: the nearest edge
    };
    for (const Case& c : cases) EXPECT_NEAR(f.heightAt(c.x, c.z), c.height, 1e-5f) << c.x << ", " << c.z;
}

TEST(Heightfield, ProceduralHillsAreRepeatableAndStayInTheirRange) {
    Heightfield f;
    f.resolution = 65;
    f.baseHeight = 2;
    f.hillHeight = 5;
    f.hillSpacing = 20;
    f.seed = 3;
    // With no heights listed, the samples come from the hill settings, between baseHeight 2 and 2
    // + hillHeight 5 = 7.
    auto samples = f.samples();
    ASSERT_EQ(samples.size(), 65u * 65u);
    auto [lo, hi] = std::minmax_element(samples.begin(), samples.end());
    EXPECT_GE(*lo, 2.0f);
    EXPECT_LE(*hi, 7.0f);
    EXPECT_GT(*hi - *lo, 3.0f) << "hills, not a plain";
    EXPECT_EQ(f.samples(), samples);
    Heightfield other = f;
    other.seed = 4;
    EXPECT_NE(other.samples(), samples) << "the seed moves the hills";
}

TEST(Heightfield, BadGridsAreRefusedWithTheirReason) {
    struct Case {
        Heightfield field;
        std::string reason;
    };
    Heightfield shortList = grid3x3(), tooCoarse = grid3x3(), flat = grid3x3(), spaced;
    shortList.heights.pop_back();
    // The list still holds 9 heights, which does not fit a resolution of 1 either, yet the
    // expected reason is the resolution; that has to be checked before the count.
    tooCoarse.resolution = 1;
    flat.size = {0, 20};
    spaced.hillHeight = 2;
    spaced.hillSpacing = 0;
    const Case cases[] = {{shortList, "needs 9 heights"}, {tooCoarse, "at least 2"}, {flat, "size"}, {spaced, "hillSpacing"}};
    for (const Case& c : cases) {
        Status s = c.field.validate();
        EXPECT_FALSE(s.ok());
        EXPECT_NE(s.error().find(c.reason), std::string::npos) << s.error();
    }
    EXPECT_TRUE(grid3x3().validate().ok());
}

class TerrainTest : public PhysicsTest {};

TEST_F(TerrainTest, GroundBelowAPointLiesOnTheTerrainItsDataDescribes) {
    ASSERT_TRUE(engine->loadSceneNow("hunt_field").ok());
    ASSERT_TRUE(physics->hasTerrain());
    GameObject* terrain = physics->terrainObject();
    ASSERT_EQ(terrain, engine->world().find("Terrain"));
    const Heightfield& field = terrain->getComponent<TerrainCollider>()->heightfield();
    Vec3 origin = terrain->transform().position();
    for (float x = -47.3f; x < 50; x += 9.1f) {
        for (float z = -38.9f; z < 40; z += 7.7f) {
            if (std::abs(x - 10) < 2 && std::abs(z - 5) < 2) continue;  // the deer stands there
            auto ground = physics->groundBelow({x, 200, z});
            ASSERT_TRUE(ground) << x << ", " << z;
            EXPECT_EQ(ground->object.get(), terrain);
            // heightAt() takes coordinates relative to the terrain's origin. Subtracting the
            // position alone is enough only while the terrain is neither turned nor scaled.
            EXPECT_NEAR(ground->point.y, origin.y + field.heightAt(x - origin.x, z - origin.z), 1e-3f) << x << ", " << z;
            EXPECT_GT(ground->normal.y, 0.5f);
        }
    }
}

TEST_F(TerrainTest, SlantedRaysMeetATurnedTerrainWhereTheyFirstCrossIt) {
    Heightfield field;
    field.size = {60, 40};
    field.resolution = 31;
    field.hillHeight = 9;
    field.hillSpacing = 15;
    GameObject* terrain = object("Terrain", {5, -3, 8});
    terrain->transform().setRotation(Quat::euler(0, 30, 0));
    terrain->addComponent<TerrainCollider>()->setHeightfield(field);
    Transform& t = terrain->transform();
    // Signed height of a world point over the surface: positive above it, negative below.
    auto above = [&](Vec3 world) {
        Vec3 local = t.inverseTransformPoint(world);
        return local.y - field.heightAt(local.x, local.z);
    };
    Random& random = engine->random();
    int met = 0;
    for (int i = 0; i < 200; ++i) {
        Vec3 origin = t.transformPoint({random.range(0.0f, 60.0f), random.range(10.0f, 14.0f), random.range(0.0f, 40.0f)});
        Vec3 direction{random.range(-1.0f, 1.0f), random.range(-0.6f, -0.05f), random.range(-1.0f, 1.0f)};
        auto hit = physics->raycast(origin, direction, 80);
        Vec3 d = direction.normalized();
        if (!hit) {
            for (float s = 0; s < 80; s += 0.25f) {
                Vec3 p = t.inverseTransformPoint(origin + d * s);
                // Outside its area heightAt() returns the nearest edge's height, though there is
                // no surface there to hit, so those points prove nothing about a miss.
                if (p.x >= 0 && p.x <= 60 && p.z >= 0 && p.z <= 40) {
                    ASSERT_GT(above(origin + d * s), 0) << "a miss never dips under";
                }
            }
            continue;
        }
        ++met;
        ASSERT_EQ(hit->object.get(), terrain);
        EXPECT_NEAR(above(hit->point), 0, 1e-3f) << "on the surface";
        // Stops 0.01 short of the hit, where the height is about zero. No area check is needed:
        // start and hit both lie over the rectangular terrain, so everything between them does
        // too.
        for (float s = 0; s < hit->distance - 0.01f; s += 0.25f) ASSERT_GT(above(origin + d * s), 0) << "nothing nearer";
        EXPECT_GT(dot(hit->normal, t.up()), 0);
    }
    // Keeps the test from passing on misses alone.
    EXPECT_GT(met, 100);
    auto fromBelow = physics->raycast(t.transformPoint({30, -20, 20}), t.up(), 100);
    ASSERT_TRUE(fromBelow) << "met from underneath too";
    EXPECT_NEAR(above(fromBelow->point), 0, 1e-3f);
}

TEST_F(TerrainTest, CapsulesOfEveryPoseComeToRestOnTheGround) {
    struct Drop {
        std::string name;
        int axis;
        bool partOfALargerBody, beforeTheTerrain;
    };
    const Drop drops[] = {{"Standing", 1, false, false}, {"LyingAlongX", 0, false, true},
                          {"LyingAlongZ", 2, false, false}, {"Part", 1, true, true}};
    Heightfield field;
    field.size = {80, 80};
    field.resolution = 41;
    field.hillHeight = 1;
    field.hillSpacing = 40;
    // The 80 by 80 field is centred on the world's origin, hence the + 40 in the heightAt()
    // lookups below.
    auto addTerrain = [&] { object("Terrain", {-40, 0, -40})->addComponent<TerrainCollider>()->setHeightfield(field); };
    std::vector<CapsuleCollider*> capsules;
    for (std::size_t i = 0; i < std::size(drops); ++i) {
        const Drop& d = drops[i];
        if (i == 1) addTerrain();
        Vec3 at{-20.0f + 12 * i, 0, 7.0f * i - 10};
        at.y = field.heightAt(at.x + 40, at.z + 40) + 2.5f;
        GameObject* root = object(d.name, at);
        // For the compound case the capsule sits on a child while the Rigidbody goes on the root,
        // so the body has to gather colliders from below it.
        GameObject* holder = d.partOfALargerBody ? object("Legs", {at.x, at.y - 0.2f, at.z}, root) : root;
        if (d.partOfALargerBody) box("Back", {at.x, at.y + 1, at.z}, {0.6f, 0.4f, 1.2f}, root);
        auto* capsule = holder->addComponent<CapsuleCollider>();
        capsule->setDirection(d.axis);
        capsule->setRadius(0.4f);
        capsule->setHeight(2);
        root->addComponent<Rigidbody>()->setMass(60);
        // Without this the standing capsule could topple, and the test would no longer cover the
        // pose it names.
        root->getComponent<Rigidbody>()->setFreezeRotation(true);
        capsules.push_back(capsule);
    }
    steps(150);
    for (CapsuleCollider* c : capsules) {
        SCOPED_TRACE(c->gameObject().transform().parent() ? "Part" : c->gameObject().name);
        Transform& t = c->transform();
        Vec3 axis = t.rotation() * (c->direction() == 0 ? Vec3::right() : c->direction() == 1 ? Vec3::up() : Vec3::forward());
        float gap = 1e9f;
        // The capsule's inner segment reaches height / 2 - radius = 1 - 0.4 = 0.6 to each side of
        // its centre. Taking 0.4 off each point's height gives the underside there, and the
        // smallest gap to the ground is where the capsule rests.
        for (float s = -0.6f; s <= 0.6f; s += 0.05f) {
            Vec3 p = t.position() + axis * s;
            gap = std::min(gap, p.y - 0.4f - field.heightAt(p.x + 40, p.z + 40));
        }
        EXPECT_NEAR(gap, 0, 0.03f) << "resting on the surface, neither sunk in nor floating";
        EXPECT_LT(c->attachedBody()->velocity().length(), 0.05f);
    }
}

TEST_F(TerrainTest, ProbeOverAPlaceWithoutTerrainFindsWhatIsThereOrNothing) {
    ASSERT_TRUE(engine->loadSceneNow("bare_field").ok());
    EXPECT_FALSE(physics->hasTerrain());
    EXPECT_EQ(physics->terrainObject(), nullptr);
    auto onRock = physics->groundBelow({0.5f, 100, 0.5f});
    ASSERT_TRUE(onRock);
    EXPECT_EQ(onRock->object->name, "Rock");
    EXPECT_NEAR(onRock->point.y, 1.0f, 1e-4f);
    EXPECT_FALSE(physics->groundBelow({30, 100, 30})) << "nothing below: no ground";
}

TEST_F(TerrainTest, SceneChangeTakesTheTerrainAway) {
    ASSERT_TRUE(engine->loadSceneNow("hunt_field").ok());
    // Proves there was ground at this point, so its absence later comes from the scene change.
    ASSERT_TRUE(physics->groundBelow({-20, 100, -20}));
    ASSERT_TRUE(engine->loadSceneNow("bare_field").ok());
    EXPECT_FALSE(physics->hasTerrain());
    EXPECT_FALSE(physics->groundBelow({-20, 100, -20}));
}

}  // namespace
