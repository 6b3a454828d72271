// Colliders: shapes built from scene data at their object's scale, rebuilt when changed,
// and colliders that cannot be built named in the log and kept out of the world.
#include "tests/platform/physics/physics_fixture.h"

using namespace platform;
using physics_test::PhysicsTest;

namespace {

class ColliderTest : public PhysicsTest {
protected:
    // Every hit along the ray is looked through, so an object standing in front does not hide the
    // one asked for. The result is -1 when no object of that name is hit within 50 units.
    float distanceTo(const std::string& name, Vec3 origin, Vec3 direction) {
        for (const auto& hit : physics->raycastAll(origin, direction, 50))
            if (hit.object->name == name) return hit.distance;
        return -1;
    }
};

TEST_F(ColliderTest, ShapesFromSceneDataHaveTheirSizeCentreAndScale) {
    ASSERT_TRUE(engine->loadSceneNow("yard").ok());
    struct Case {
        std::string object;
        Vec3 origin, direction;
        float distance;
    };
    // Each distance is the ray's start minus the surface it meets. The crate is 2 * 3 = 6 deep, so
    // its face is at z 3 and a ray from 10 travels 7. A shape that ignored the scale would give 9.
    const Case cases[] = {
        {"Crate", {0, 0, 10}, {0, 0, -1}, 7},       // 2 deep, times the object's z scale of 3
        {"Ball", {10, 2, 10}, {0, 0, -1}, 9},       // radius 0.5 at scale 2, centre lifted 1 at scale 2
        {"Log", {30, 0, 0}, {-1, 0, 0}, 8},         // 4 long along x
        {"Rockpile", {30, 10, 0}, {0, -1, 0}, 8},   // the hull's peak
        {"Ramp", {40, 10, 0}, {0, -1, 0}, 9.5f},    // halfway up the slope
        {"Ramp", {40, -10, 0}, {0, 1, 0}, 10.5f},   // a triangle mesh is met from below as well
        {"Walker", {50, 1, 10}, {0, 0, -1}, 9.5f},  // the mover's capsule
    };
    for (const Case& c : cases) EXPECT_NEAR(distanceTo(c.object, c.origin, c.direction), c.distance, 0.02f) << c.object;
    // Both values have to come from the scene data, as the test never sets them.
    auto* walker = engine->world().find("Walker")->getComponent<CharacterMover>();
    EXPECT_EQ(walker->stepOffset(), 0.4f);
    EXPECT_EQ(walker->slopeLimit(), 50);
    // One second of steps, long enough for gravity to pull the walker visibly down if its switch
    // were ignored.
    steps(50);
    EXPECT_EQ(walker->transform().position().y, 0) << "its gravity is off";
    Vec3 glider = engine->world().find("Glider")->transform().position();
    EXPECT_NEAR(glider.x, 61, 1e-4f);
    EXPECT_NEAR(glider.y, 0.5f, 1e-4f);
}

TEST_F(ColliderTest, ChangedDataAndScaleRebuildTheShape) {
    BoxCollider* crate = box("Crate", {0, 0, 0}, {2, 2, 2});
    // The front face of a box 2 deep is at z 1, so a ray from 10 travels 9.
    EXPECT_NEAR(distanceTo("Crate", {0, 0, 10}, -Vec3::forward()), 9, 1e-3f);
    // No step is run between a setter and the ray after it, so the changed shape must already be
    // in place for the next query.
    crate->setSize({2, 2, 6});
    EXPECT_NEAR(distanceTo("Crate", {0, 0, 10}, -Vec3::forward()), 7, 1e-3f);
    crate->setCenter({0, 0, 1});
    // The face is now at 1 + 3 = 4.
    EXPECT_NEAR(distanceTo("Crate", {0, 0, 10}, -Vec3::forward()), 6, 1e-3f);
    // The scale is a plain field with no setter to announce the change, so unlike the sizes above
    // it is picked up only by a step. Half of the face's 4 is 2, hence 8.
    crate->transform().localScale = {1, 1, 0.5f};
    steps(1);
    EXPECT_NEAR(distanceTo("Crate", {0, 0, 10}, -Vec3::forward()), 8, 1e-3f) << "half as deep, centre half as far";
    // The box keeps its place but becomes a trigger, and with triggers left out of queries the ray
    // must pass through it.
    crate->setTrigger(true);
    physics->setQueriesHitTriggers(false);
    EXPECT_EQ(distanceTo("Crate", {0, 0, 10}, -Vec3::forward()), -1);
}

TEST_F(ColliderTest, PartsOfABodyChangeAndOutliveTheirBody) {
    GameObject* deer = engine->instantiate({"Quarry/Deer"}, {0, 0, 0}, Quat::identity());
    auto* head = deer->transform().find("Head")->gameObject().getComponent<SphereCollider>();
    // Casts afresh on every call, so each check sees the world as it is at that moment.
    auto headOn = [&] { return physics->raycast({0, 1.8f, 10}, -Vec3::forward(), 20); };
    ASSERT_TRUE(headOn());
    // The head's centre is 1.1 forward and its radius is 0.3, so a ray from 10 travels 8.6.
    EXPECT_NEAR(headOn()->distance, 10 - 1.1f - 0.3f, 1e-3f);
    EXPECT_EQ(headOn()->body.get(), deer->getComponent<Rigidbody>());
    head->setRadius(0.5f);
    EXPECT_NEAR(headOn()->distance, 10 - 1.1f - 0.5f, 1e-3f) << "the part is rebuilt within its body";
    // Only the body component goes, not the object. The step lets the removal take effect before
    // the part is looked for again.
    engine->remove(*deer->getComponent<Rigidbody>());
    steps(1);
    ASSERT_TRUE(headOn()) << "without its body the part stays, static";
    EXPECT_FALSE(headOn()->body);
    EXPECT_EQ(head->attachedBody(), nullptr);
    auto* again = deer->addComponent<Rigidbody>();
    again->setKinematic(true);
    // A new body takes over the colliders below it without waiting for a step.
    EXPECT_EQ(headOn()->body.get(), again);
    // Hiding and showing also count at once for the next query, with no step between.
    deer->setActive(false);
    EXPECT_FALSE(headOn()) << "a hidden object's colliders leave the world";
    deer->setActive(true);
    EXPECT_TRUE(headOn());
}

// Nothing tells a collider that something above it moved but the transforms themselves.
TEST_F(ColliderTest, CollidersFollowWhatMovesAboveThemAndTheirOwnBonesFromStepToStep) {
    GameObject* post = object("Post", {0, 0, 0});
    // The sign is a child of the post, so moving the post leaves the sign's own local position as
    // it was.
    box("Sign", {0, 0, 0}, {2, 2, 2}, post);
    GameObject* deer = engine->instantiate({"Quarry/Deer"}, {20, 0, 0}, Quat::identity());
    Transform& head = deer->transform().find("Head")->gameObject().transform();
    // The shapes have been through steps in their old places before anything moves, so what
    // follows tests the update and not the first build.
    steps(2);
    EXPECT_NEAR(distanceTo("Sign", {0, 0, 10}, -Vec3::forward()), 9, 1e-3f);
    post->transform().translate({0, 0, 4});
    // Written straight to the field, with no call that could tell the collider.
    head.localPosition = {0, 2.5f, 1.1f};  // as an animation would raise it
    steps(1);
    EXPECT_NEAR(distanceTo("Sign", {0, 0, 10}, -Vec3::forward()), 5, 1e-3f) << "the sign went with its post";
    EXPECT_NEAR(distanceTo("Head", {20, 2.5f, 10}, -Vec3::forward()), 10 - 1.1f - 0.3f, 1e-3f);
    // The raised head spans 2.2 to 2.8, so a ray at 1.8 can meet only a shape left behind.
    EXPECT_EQ(distanceTo("Head", {20, 1.8f, 10}, -Vec3::forward()), -1) << "nothing left where the head was";
    deer->transform().setPosition({20, 0, -3});
    steps(1);
    // The root went back by 3, which adds 3 to the distance, and the raised pose of the head is
    // kept.
    EXPECT_NEAR(distanceTo("Head", {20, 2.5f, 10}, -Vec3::forward()), 13 - 1.1f - 0.3f, 1e-3f);
}

TEST_F(ColliderTest, CollidersThatCannotBeBuiltAreNamedInTheLogAndLeftOut) {
    // The type and a part of the reason are looked for in the log line; add puts one unusable
    // collider on the object.
    struct Case {
        std::string type;
        std::function<void(GameObject&)> add;
        std::string reason;
    };
    const Case cases[] = {
        {"BoxCollider", [](GameObject& o) { o.addComponent<BoxCollider>()->setSize({1, 0, 1}); }, "size must be above 0"},
        {"SphereCollider", [](GameObject& o) { o.addComponent<SphereCollider>()->setRadius(-1); }, "radius must be above 0"},
        {"CapsuleCollider", [](GameObject& o) { o.addComponent<CapsuleCollider>()->setDirection(3); }, "direction must be"},
        {"MeshCollider", [](GameObject& o) { o.addComponent<MeshCollider>(); }, "empty mesh"},
        {"MeshCollider", [](GameObject& o) { o.addComponent<MeshCollider>()->setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}); },
         "three vertex indices"},
        {"MeshCollider",
         [](GameObject& o) { o.addComponent<MeshCollider>()->setMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 7}); },
         "index 7 is not a vertex"},
        {"TerrainCollider",
         [](GameObject& o) {
             Heightfield f;
             f.resolution = 4;
             // A resolution of 4 needs 4 * 4 = 16 heights, and only 3 are given.
             f.heights = {1, 2, 3};
             o.addComponent<TerrainCollider>()->setHeightfield(f);
         },
         "needs 16 heights"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Cleared for each case, so that the single line expected below belongs to this collider.
        engine->log().clear();
        GameObject* crate = object("Crate", {0, 0, 0});
        // The collider sits on a child, so the log line has to give the whole path and not just
        // the object's own name.
        GameObject* lid = object("Lid", {0, 0, 0}, crate);
        c.add(*lid);
        // The ray runs through the place where the shape would be and must meet nothing.
        EXPECT_TRUE(physics->raycastAll({0, 10, 0.2f}, -Vec3::up(), 20).empty());
        const auto& lines = engine->log().lines();
        // One line also means that nothing is built while the component is being added: a mesh
        // collider is still empty then and would have logged that as well.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("physics: cannot build " + c.type + " on 'Crate/Lid': ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        // The world is stepped with the unusable collider still present, before its object is
        // taken away.
        steps(1);
        engine->remove(*crate);
        steps(1);
    }
}

}  // namespace
