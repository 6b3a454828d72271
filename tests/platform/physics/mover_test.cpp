// The character mover: falling to the ground, walls, steps, and working without a world.
#include "tests/platform/physics/physics_fixture.h"

using namespace platform;
using physics_test::PhysicsTest;

namespace {

// Checks how a character mover falls, lands, slides and climbs by reading back its transform, its
// grounded state and the result of each move. player() lays a floor and puts the mover above it;
// steps() then lets gravity act, while move() shifts the mover at once, with no frame in between.
// The last test uses an engine without physics, so it builds its object by hand.
class MoverTest : public PhysicsTest {
protected:
    // A 2-unit capsule whose object's origin is at its feet, over a floor whose top is at y = 0.
    CharacterMover* player(Vec3 feet) {
        box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        auto* mover = object("Player", feet)->addComponent<CharacterMover>();
        mover->setCenter({0, 1, 0});
        return mover;
    }
    float feetY(CharacterMover* m) { return m->transform().position().y; }
};

TEST_F(MoverTest, FallsUnderGravityAndStandsOnTheGround) {
    CharacterMover* mover = player({0, 3, 0});
    steps(1);
    EXPECT_FALSE(mover->isGrounded());
    EXPECT_LT(feetY(mover), 3);
    // 60 steps of 0.02 s make 1.2 s, while a 3-unit fall at about 9.8 units/s² takes roughly 0.8
    // s.
    steps(60);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(feetY(mover), 0, 0.02f);
    EXPECT_EQ(mover->verticalSpeed(), 0);
    steps(30);
    EXPECT_TRUE(mover->isGrounded()) << "standing stays grounded";
    EXPECT_NEAR(feetY(mover), 0, 0.02f);
    mover->move({0, 0.2f, 0});  // a jump's first rise
    // No frame has run since move(), so the call itself has to clear the grounded state.
    EXPECT_FALSE(mover->isGrounded());
}

TEST_F(MoverTest, WallsStopAndSlideTheMover) {
    CharacterMover* mover = player({0, 0.01f, 0});
    box("Wall", {3, 1, 0}, {1, 4, 40});  // its near face at x = 2.5
    steps(5);
    // The full 5 units would end beyond the wall's far face at x = 3.5, so testing only the end
    // position would miss the wall.
    MoveResult r = mover->move({5, 0, 0});
    EXPECT_TRUE(r.sides);
    EXPECT_NEAR(mover->transform().position().x, 2.0f, 0.02f) << "the capsule's radius short of the face";
    mover->move({2, 0, 2});
    Vec3 p = mover->transform().position();
    EXPECT_NEAR(p.x, 2.0f, 0.02f);
    EXPECT_GT(p.z, 1.0f) << "slides along the wall";
}

TEST_F(MoverTest, ClimbsStepsUpToItsStepOffset) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    for (Case c : {Case{0.2f, true}, Case{0.28f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.stepHeight);
        CharacterMover* mover = player({0, 0.01f, 0});
        // Centred at half its height, the step rests on the floor. It spans x = 2 to 6, so a
        // blocked capsule of radius 0.5 stops at x = 1.5.
        BoxCollider* step = box("Step", {4, c.stepHeight / 2, 0}, {4, c.stepHeight, 4});
        steps(5);
        ASSERT_TRUE(mover->isGrounded());
        // 30 moves of 0.1 take an unhindered mover to x = 3, well onto the step.
        for (int i = 0; i < 30; ++i) {
            mover->move({0.1f, 0, 0});
            steps(1);
        }
        float x = mover->transform().position().x;
        if (c.climbs) {
            EXPECT_GT(x, 2.9f);
            EXPECT_NEAR(feetY(mover), c.stepHeight, 0.03f);
        } else {
            EXPECT_NEAR(x, 1.5f, 0.02f);
            EXPECT_NEAR(feetY(mover), 0, 0.03f);
        }
        // Each case builds its own floor, mover and step, so the old ones must go first; the frame
        // run afterwards completes the removal.
        engine->remove(step->gameObject());
        engine->remove(mover->gameObject());
        engine->remove(*engine->world().find("Floor"));
        steps(1);
    }
}

TEST_F(MoverTest, RaysMeetTheMoverButItsSweepsIgnoreTriggers) {
    CharacterMover* mover = player({0, 0.01f, 0});
    BoxCollider* zone = box("Zone", {2, 1, 0}, {1, 2, 2});
    zone->setTrigger(true);
    auto hit = physics->raycast({-5, 1, 0}, Vec3::right(), 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), mover);
    EXPECT_FALSE(hit->body);
    // The zone fills x = 1.5 to 2.5, right across this path.
    MoveResult r = mover->move({4, 0, 0});
    EXPECT_FALSE(r.sides);
    EXPECT_NEAR(mover->transform().position().x, 4, 1e-4f);
}

TEST_F(MoverTest, WithoutAWorldMoveShiftsTheObject) {
    auto bare = engineWithoutPhysics();
    GameObject* p = bare->createObject("Player");
    auto* mover = p->addComponent<CharacterMover>();
    MoveResult r = mover->move({1, -2, 3});
    EXPECT_EQ(p->transform().position(), (Vec3{1, -2, 3}));
    EXPECT_FALSE(r.below || r.sides || r.above);
    EXPECT_FALSE(mover->isGrounded());
    bare->runFrames(10);
    EXPECT_EQ(p->transform().position(), (Vec3{1, -2, 3})) << "no world, no gravity";
}

}  // namespace
