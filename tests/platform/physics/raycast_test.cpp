// Ray casts: all-hits and nearest, layer masks, lengths, and what hit records name.
#include <algorithm>
#include <set>

#include "tests/platform/physics/physics_fixture.h"

using namespace platform;
using physics_test::PhysicsTest;

namespace {

// Casts rays at hand-placed boxes and at a deer prefab, then compares which objects were struck,
// where and how far away. The tests build a scene in the fixture's engine, cast through its
// physics world and mostly compare hits by name using names(). raycastAll() results are not
// assumed to be sorted by distance, so tests that need a particular hit search for it, while
// raycast() is expected to give the nearest one. Removals take full effect only once a frame has
// run.
constexpr int kIgnoreWalkThru = -738197525;  // every layer but 2, 4, 26, 27 and 29

// Keeps the order of the hits, which the ordering test relies on. A hit whose object has since
// been removed becomes "<gone>" instead of being dereferenced.
std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.object ? h.object->name : "<gone>");
    return out;
}

class RaycastTest : public PhysicsTest {};

// A deer whose head and body are two colliders of one body, placed in the world at `pose`.
struct DeerPose {
    Vec3 position;
    float yaw;
};

TEST_F(RaycastTest, SlantedShotStrikesHeadAndBodyInOneCast) {
    for (DeerPose pose : {DeerPose{{0, 0, 0}, 0}, DeerPose{{12, 3, -7}, 90}, DeerPose{{-4, 0, 30}, 215}}) {
        SCOPED_TRACE(pose.yaw);
        GameObject* deer = engine->instantiate({"Quarry/Deer"}, pose.position, Quat::euler(0, pose.yaw, 0));
        ASSERT_NE(deer, nullptr);
        Transform& t = deer->transform();
        // In the deer's own frame: from ahead and above, through the head's centre and on into the back.
        Vec3 origin = t.transformPoint({0, 2.4f, 3});
        Vec3 through = t.transformPoint({0, 1.8f, 1.1f});
        // The direction is about 1.99 long, not 1. The distance check below therefore fails if the
        // cast measures in multiples of the direction rather than in world units.
        auto hits = physics->raycastAll(origin, through - origin, 20);
        ASSERT_EQ(hits.size(), 2u);
        auto struckNames = names(hits);
        std::set<std::string> struck(struckNames.begin(), struckNames.end());
        EXPECT_EQ(struck, (std::set<std::string>{"Head", "Body"}));
        for (const auto& h : hits) {
            EXPECT_EQ(h.body.get(), deer->getComponent<Rigidbody>()) << "both parts move with the deer's body";
            EXPECT_EQ(h.collider.get(), h.object->getComponent<Collider>());
            EXPECT_NEAR(distance(h.point, origin), h.distance, 1e-3f);
        }
        auto head = std::find_if(hits.begin(), hits.end(), [](auto& h) { return h.object->name == "Head"; });
        auto body = std::find_if(hits.begin(), hits.end(), [](auto& h) { return h.object->name == "Body"; });
        EXPECT_NEAR(distance(head->point, through), 0.3f, 2e-3f) << "met on the head's surface";
        // In the deer's frame the ray drops 0.6 for every 1.9 it goes back, so from (0, 2.4, 3) it
        // reaches y = 1.5 at z = 0.15.
        EXPECT_NEAR(t.inverseTransformPoint(body->point).y, 1.5f, 2e-3f) << "met on the body's top";
        EXPECT_NEAR(dot(body->normal, t.up()), 1.0f, 1e-3f);
        EXPECT_LT(head->distance, body->distance);
        auto nearest = physics->raycast(origin, through - origin, 20);
        ASSERT_TRUE(nearest);
        EXPECT_EQ(nearest->object->name, "Head");
        // The next pose must not find this deer still in the world, so the removal is followed by
        // a frame.
        engine->remove(*deer);
        engine->runFrames(1);
    }
}

TEST_F(RaycastTest, LayerMaskLetsThroughOnlyItsLayers) {
    // One unit box per layer, from x = 2 for layer 0 to x = 64 for layer 31. Distance grows with
    // the layer number, so the nearest hit is the lowest layer the mask admits.
    for (int layer = 0; layer < 32; ++layer)
        box("L" + std::to_string(layer), {2.0f * layer + 2, 0, 0}, {1, 1, 1})->gameObject().setLayer(layer);
    auto layersHit = [&](int mask) {
        std::set<int> out;
        for (const auto& h : physics->raycastAll({0, 0, 0}, Vec3::right(), kInfiniteDistance, mask))
            out.insert(h.object->layer());
        return out;
    };
    std::set<int> allButSkipped;
    for (int layer = 0; layer < 32; ++layer)
        if (layer != 2 && layer != 4 && layer != 26 && layer != 27 && layer != 29) allButSkipped.insert(layer);
    EXPECT_EQ(layersHit(kIgnoreWalkThru), allButSkipped);
    EXPECT_EQ(layersHit(kAllLayers).size(), 32u);
    EXPECT_EQ(layersHit(0), std::set<int>{});
    // Layer 31 is the sign bit of the int, so the mask has to be read as bits and not as a
    // positive number.
    EXPECT_EQ(layersHit(1 << 31), std::set<int>{31});

    struct Nearest {
        int mask;
        int layer;
    };
    // ~0b11 drops layers 0 and 1, leaving 2 as the nearest. The last mask drops 0, 1 and 3 on top
    // of the already skipped 2 and 4, leaving 5.
    for (Nearest n : {Nearest{kAllLayers, 0}, Nearest{~0b11, 2}, Nearest{kIgnoreWalkThru & ~0b1011, 5}}) {
        auto hit = physics->raycast({0, 0, 0}, Vec3::right(), kInfiniteDistance, n.mask);
        ASSERT_TRUE(hit) << n.mask;
        EXPECT_EQ(hit->object->layer(), n.layer) << n.mask;
    }
}

TEST_F(RaycastTest, AllHitsComeInTheWorldsOwnOrderTheSameEachTime) {
    auto buildAndCast = [](Engine& e, PhysicsWorld& w) {
        for (int i = 0; i < 12; ++i) {
            GameObject* o = e.createObject("B" + std::to_string(i));
            // 7 and 12 share no factor, so i * 7 % 12 visits each of the 12 slots once: 0, 7, 2, 9
            // and so on, giving z = 2, 23, 8, 29. Creation order thus differs from distance order,
            // and no two boxes share a place.
            o->transform().setPosition({0, 0, 3.0f * ((i * 7) % 12) + 2});
            o->addComponent<BoxCollider>();
        }
        return names(w.raycastAll({0, 0, 0}, Vec3::forward()));
    };
    auto first = buildAndCast(*engine, *physics);
    auto again = names(physics->raycastAll({0, 0, 0}, Vec3::forward()));
    testing_support::TestEngineOptions o;
    o.assetDir = testing_support::testData("platform/physics");
    auto other = testing_support::makeEngine(o);
    auto elsewhere = buildAndCast(*other, *other->findSystem<PhysicsWorld>());
    EXPECT_EQ(first.size(), 12u);
    EXPECT_EQ(again, first);
    EXPECT_EQ(elsewhere, first);
}

TEST_F(RaycastTest, LengthLimitsTheRayAndAnEndlessOneReachesFar) {
    box("Near", {0, 0, 10}, {1, 1, 1});
    box("Far", {0, 0, 5000}, {1, 1, 1});
    // The near face is at z = 9.5, so 9.4 falls just short of it and 9.6 just reaches it.
    EXPECT_TRUE(physics->raycastAll({0, 0, 0}, Vec3::forward(), 9.4f).empty());
    EXPECT_EQ(names(physics->raycastAll({0, 0, 0}, Vec3::forward(), 9.6f)), std::vector<std::string>{"Near"});
    auto endless = physics->raycastAll({0, 0, 0}, Vec3::forward());
    ASSERT_EQ(endless.size(), 2u);
    auto far = std::find_if(endless.begin(), endless.end(), [](auto& h) { return h.object->name == "Far"; });
    EXPECT_NEAR(far->distance, 4999.5f, 0.01f);
    EXPECT_TRUE(physics->raycastAll({0, 0, 0}, Vec3::zero()).empty()) << "no direction, no ray";
    EXPECT_TRUE(physics->raycastAll({0, 0, 0}, Vec3::forward(), 0).empty());
}

TEST_F(RaycastTest, RayStartingInsideAConvexShapeDoesNotMeetIt) {
    // This box spans -2 to 2 on each axis around the ray's start, so the ray can only leave it;
    // that exit must not count as a hit.
    box("Around", {0, 0, 0}, {4, 4, 4});
    box("Ahead", {0, 0, 10}, {1, 1, 1});
    EXPECT_EQ(names(physics->raycastAll({0, 0, 0}, Vec3::forward(), 20)), std::vector<std::string>{"Ahead"});
}

TEST_F(RaycastTest, TriggersAreMetUnlessTheWorldSaysOtherwise) {
    box("Pickup", {0, 0, 5}, {1, 1, 1})->setTrigger(true);
    box("Wall", {0, 0, 10}, {1, 1, 1});
    EXPECT_EQ(physics->raycastAll({0, 0, 0}, Vec3::forward(), 20).size(), 2u);
    physics->setQueriesHitTriggers(false);
    EXPECT_EQ(names(physics->raycastAll({0, 0, 0}, Vec3::forward(), 20)), std::vector<std::string>{"Wall"});
}

TEST_F(RaycastTest, RemovedCollidersLeaveTheWorldAndTheirHitsReadEmpty) {
    GameObject* deer = engine->instantiate({"Quarry/Deer"}, {0, 0, 0}, Quat::identity());
    auto hits = physics->raycastAll({0, 1, 10}, -Vec3::forward(), 20);  // level with the body, below the head
    ASSERT_EQ(names(hits), std::vector<std::string>{"Body"});
    // Removes only the collider component; the Body object and the rest of the deer remain.
    engine->remove(*deer->transform().find("Body")->gameObject().getComponent<BoxCollider>());
    EXPECT_TRUE(hits[0].collider) << "still there until the frame ends";
    engine->runFrames(1);
    EXPECT_FALSE(hits[0].collider) << "a hit kept past the collider's removal reads empty";
    EXPECT_TRUE(physics->raycastAll({0, 1, 10}, -Vec3::forward(), 20).empty());
    // y = 1.8 is the height of the head's centre, so this ray meets the collider that was not
    // removed.
    EXPECT_EQ(names(physics->raycastAll({0, 1.8f, 10}, -Vec3::forward(), 20)), std::vector<std::string>{"Head"})
        << "the rest of the body stays";
    engine->remove(*deer);
    engine->runFrames(1);
    EXPECT_TRUE(physics->raycastAll({0, 1.8f, 10}, -Vec3::forward(), 20).empty());
}

}  // namespace
