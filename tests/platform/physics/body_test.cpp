// Rigid bodies and 2D bodies: pushes of each kind, the step they act over, drag, gravity,
// frozen time, kinematic following and bodies built from scene data.
#include "tests/platform/physics/physics_fixture.h"

using namespace platform;
using physics_test::PhysicsTest;

namespace {

// Checks body motion against values worked out by hand: a test makes bodies through the fixture,
// pushes or moves them, advances with steps() and compares velocity and transform with the
// arithmetic of the step. A step updates the velocity first and then moves the body by the new
// velocity; drag divides the velocity by 1 + drag x step. Where 0.02 appears in an expected value
// it is the step length in seconds. Tests that loop over cases remove their objects and run one
// more step before the next case begins.
void expectNear(Vec3 a, Vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class BodyTest : public PhysicsTest {};

// A continuous force adds force x step / mass in the next step alone: 1500 on 0.05 kg over 0.02 s
// gives 600 units/s, and three further steps must add nothing.
TEST_F(BodyTest, ContinuousForceActsOverExactlyOnePhysicsStep) {
    struct Case {
        float force, mass, dt;
    };
    for (Case c : {Case{1500, 0.05f, 0.02f}, Case{3000, 80, 0.02f}, Case{10, 2, 0.002f}, Case{1, 1, 1.0f / 64}}) {
        SCOPED_TRACE(testing::Message() << c.force << " N on " << c.mass << " kg, step " << c.dt);
        engine->time().fixedDeltaTime = c.dt;
        Rigidbody* rb = boxBody("Shot", {0, 0, 0}, {0.1f, 0.1f, 0.1f});
        rb->setMass(c.mass);
        rb->addForce({0, 0, c.force});
        EXPECT_EQ(rb->velocity(), Vec3{}) << "nothing moves before the step";
        steps(1);
        float expected = c.force * c.dt / c.mass;
        // The expected speeds run from 0.01 to 600, so the tolerance is a share of the value; one
        // fixed number could not suit both ends.
        EXPECT_NEAR(rb->velocity().z, expected, expected * 1e-5f);
        // The distance comes from the velocity at the end of the step: 600 x 0.02 is 12 units,
        // where the average of old and new velocity would give 6.
        EXPECT_NEAR(rb->gameObject().transform().position().z, expected * c.dt, expected * c.dt * 1e-4f);
        steps(3);
        EXPECT_NEAR(rb->velocity().z, expected, expected * 1e-5f) << "the force is used up by its step";
        engine->remove(rb->gameObject());
        // A removal takes effect at the end of a frame, so one must run before the next case puts
        // its box in the same place.
        steps(1);
    }
}

// Force and Impulse divide by the mass, Force and Acceleration multiply by the step. A push of 6
// on 3 kg therefore gains 0.04, 0.12, 2 and 6 in the order of the table.
TEST_F(BodyTest, EachForceModeChangesVelocityByItsRule) {
    struct Case {
        ForceMode mode;
        float expectedAfterStep;  // velocity gained from a push of 6 on a 3 kg body, 0.02 s step
        bool atOnce;
    };
    const Case cases[] = {{ForceMode::Force, 6 * 0.02f / 3, false},
                          {ForceMode::Acceleration, 6 * 0.02f, false},
                          {ForceMode::Impulse, 6.0f / 3, true},
                          {ForceMode::VelocityChange, 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* rb = boxBody("B", {0, 0, 0}, {1, 1, 1});
        rb->setMass(3);
        rb->addForce({6, 0, 0}, c.mode);
        // Impulse and VelocityChange show in velocity() before any step; the other two wait for
        // one.
        EXPECT_NEAR(rb->velocity().x, c.atOnce ? c.expectedAfterStep : 0, 1e-5f);
        steps(1);
        // For the two immediate modes this also shows that the step does not apply the push a
        // second time.
        EXPECT_NEAR(rb->velocity().x, c.expectedAfterStep, 1e-5f);
        engine->remove(rb->gameObject());
        steps(1);
    }
}

TEST_F(BodyTest, PushAtAPointOffTheCentreSpinsTheBodyUnlessRotationIsFrozen) {
    Rigidbody* free = boxBody("Free", {0, 0, 0}, {1, 1, 1});
    Rigidbody* frozen = boxBody("Frozen", {10, 0, 0}, {1, 1, 1});
    frozen->setFreezeRotation(true);
    Rigidbody* central = boxBody("Central", {20, 0, 0}, {1, 1, 1});
    // The point is in world coordinates, so 0.5 here and 10.5 below are the same half unit off
    // each body's centre. The lever (0.5, 0, 0) crossed with the force (0, 0, 300) gives a torque
    // of -150 about y.
    free->addForceAtPosition({0, 0, 300}, {0.5f, 0, 0});
    frozen->addForceAtPosition({0, 0, 300}, {10.5f, 0, 0});
    central->addForceAtPosition({0, 0, 300}, {20, 0, 0});
    steps(1);
    for (Rigidbody* rb : {free, frozen, central}) EXPECT_NEAR(rb->velocity().z, 6, 1e-4f) << rb->gameObject().name;
    // Pushing +z at +x turns the body about -y.
    EXPECT_LT(free->angularVelocity().y, -1);
    // Frozen rotation must give exactly zero, while a push through the centre may leave rounding
    // error.
    EXPECT_EQ(frozen->angularVelocity(), Vec3{});
    EXPECT_NEAR(central->angularVelocity().length(), 0, 1e-4f);
}

TEST_F(BodyTest, GravityAndDragShapeTheFall) {
    // The last two arguments of boxBody are gravity and kinematic; left out, as for the dragged
    // body, there is neither.
    Rigidbody* falling = boxBody("Falling", {0, 100, 0}, {1, 1, 1}, true);
    Rigidbody* dragged = boxBody("Dragged", {10, 0, 0}, {1, 1, 1});
    dragged->setDrag(2);
    dragged->setVelocity({10, 0, 0});
    steps(50);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    // After n steps the fall is g x step² x n(n + 1) / 2, because each step moves by the velocity
    // it has just gained. For 50 steps that is 5.003 units; the continuous formula would give
    // 4.905, outside the tolerance.
    EXPECT_NEAR(falling->gameObject().transform().position().y, 100 - 9.81f * 0.02f * 0.02f * (50 * 51 / 2), 1e-2f)
        << "the body writes its pose back each step";
    // Each step divides the speed by 1.04, so 10 falls to about 1.41 after 50 steps.
    EXPECT_NEAR(dragged->velocity().x, 10 * std::pow(1 / (1 + 2 * 0.02f), 50), 1e-3f);
}

TEST_F(BodyTest, TimeScaleZeroFreezesBodiesUntilTimeRunsAgain) {
    Rigidbody* rb = boxBody("Falling", {0, 100, 0}, {1, 1, 1}, true);
    rb->setVelocity({3, 0, 0});
    steps(10);
    Vec3 velocity = rb->velocity(), position = rb->gameObject().transform().position();
    engine->time().setTimeScale(0);
    // Pushed while time stands still, so the force has no step to act over and has to be kept.
    rb->addForce({0, 5000, 0});
    engine->runFrames(60);
    EXPECT_EQ(rb->velocity(), velocity);
    EXPECT_EQ(rb->gameObject().transform().position(), position);
    engine->time().setTimeScale(1);
    steps(1);
    // One step's worth, about +99.8, shows that the force was neither lost during the 60 frozen
    // frames nor added once for each of them.
    EXPECT_NEAR(rb->velocity().y, velocity.y + (5000 - 9.81f) * 0.02f, 1e-2f) << "the waiting force acts over the next step";
}

TEST_F(BodyTest, ShorterStepsInSlowMotionCoverTheSameGameTime) {
    Rigidbody* rb = boxBody("Bullet", {0, 0, 0}, {0.1f, 0.1f, 0.1f});
    rb->setVelocity({0, 0, 100});
    engine->time().setTimeScale(0.1f);
    engine->time().fixedDeltaTime = 0.002f;
    engine->runFrames(60);  // one real second: 0.1 s of game time in about 50 steps of 0.002 s
    float z = rb->gameObject().transform().position().z;
    // At 100 units/s a step covers 0.2 units and 50 steps cover 10. The lower bound allows two
    // steps to be still outstanding when the frames end; the upper one allows no extra step.
    EXPECT_GT(z, 9.5f);
    EXPECT_LE(z, 10.01f);
}

TEST_F(BodyTest, MovingTheObjectMovesTheBodyAndKinematicBodiesFollowTheirObjects) {
    Rigidbody* dynamic = boxBody("Dynamic", {0, 0, 0}, {1, 1, 1});
    dynamic->setVelocity({1, 0, 0});
    Rigidbody* kinematic = boxBody("Kinematic", {0, 0, 10}, {1, 1, 1}, false, true);
    steps(1);
    // Both objects are moved between steps, and the next step has to take up the new poses. The
    // dynamic body then goes on from there by its own velocity, 0.02 units in x.
    dynamic->gameObject().transform().setPosition({0, 50, 0});
    kinematic->gameObject().transform().setPosition({0, 0, 11});
    steps(1);
    expectNear(dynamic->gameObject().transform().position(), {0.02f, 50, 0}, 1e-4f);
    EXPECT_NEAR(dynamic->velocity().x, 1, 1e-5f) << "moved by hand, it keeps its velocity";
    EXPECT_NEAR(kinematic->velocity().z, 1 / 0.02f, 1e-2f) << "a kinematic body's velocity is how its object moved";
    ASSERT_TRUE(physics->raycast({0, 0, 20}, -Vec3::forward(), 20));
    // The box is 1 deep, so its near face is at 11 + 0.5. A shape left at the old place would be
    // hit at 10.5.
    EXPECT_NEAR(physics->raycast({0, 0, 20}, -Vec3::forward(), 20)->point.z, 11.5f, 1e-3f);
}

// How a kinematic body's object moved over one step is the body's velocity and spin: a slide
// has no spin at all, whatever way the body faces, and standing still is no motion.
TEST_F(BodyTest, KinematicBodiesMoveAsTheirObjectsDidOverTheStep) {
    struct Case {
        const char* name;
        float yaw;        // facing before the step, degrees
        Vec3 slide;       // world units moved over the step
        float turn;       // degrees turned about the vertical over the step
    };
    const float dt = engine->time().fixedDeltaTime;
    for (const Case& c : {Case{"still", 180, {0, 0, 0}, 0}, Case{"slide facing back", 180, {0, 0, -0.024f}, 0},
                          Case{"slide askew", 37, {0.3f, 0.1f, 0.2f}, 0}, Case{"turn in place", 180, {0, 0, 0}, 2},
                          Case{"slide and turn", 37, {0, 0, 0.5f}, -3}}) {
        SCOPED_TRACE(c.name);
        Rigidbody* rb = boxBody(c.name, {5, 1, 20}, {1, 2, 1}, false, true);
        Transform& t = rb->gameObject().transform();
        t.setRotation(Quat::euler(0, c.yaw, 0));
        // Lets the body take up its starting yaw first; otherwise that turn would count as motion
        // in the measured step.
        steps(2);
        t.setPosition(t.position() + c.slide);
        t.rotate({0, c.turn, 0}, true);
        steps(1);
        expectNear(rb->velocity(), c.slide * (1 / dt), 1e-3f);
        // Angular velocity is in degrees per second here: 2 degrees in a 0.02 s step is 100, and
        // -3 degrees is -150.
        expectNear(rb->angularVelocity(), {0, c.turn / dt, 0}, 0.05f);
        // Compared exactly, since the tolerance above would let through a small spin that comes
        // from rounding in the rotation.
        if (c.turn == 0) EXPECT_EQ(rb->angularVelocity(), Vec3{}) << "a slide does not spin the body";
        steps(1);
        EXPECT_EQ(rb->velocity(), Vec3{}) << "still again, the body stops";
        engine->remove(rb->gameObject());
    }
}

TEST_F(BodyTest, CopiedBodyTakesAVelocitySetBeforeItsFirstStep) {
    GameObject* deer = engine->instantiate({"Quarry/Deer"}, {0, 5, 0}, Quat::identity());
    Rigidbody* rb = deer->getComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    rb->setKinematic(false);
    rb->setUseGravity(false);
    // Moved after the copy was made but before any step: a body that kept the pose it was made
    // with would end at y = 5, not 7.
    deer->transform().setPosition({0, 7, 0});
    rb->setVelocity({5, 0, 0});
    EXPECT_EQ(rb->velocity(), (Vec3{5, 0, 0}));
    steps(10);
    expectNear(deer->transform().position(), {1, 7, 0}, 1e-3f);
    EXPECT_NEAR(rb->mass(), 80, 0) << "from the template";
}

TEST_F(BodyTest, WithoutAWorldABodyIsDataOnly) {
    auto bare = engineWithoutPhysics();
    GameObject* object = bare->createObject("B");
    auto* rb = object->addComponent<Rigidbody>();
    object->addComponent<BoxCollider>();
    rb->setMass(2);
    rb->setVelocity({1, 2, 3});
    rb->addForce({2, 0, 0}, ForceMode::Impulse);
    // A continuous force needs a physics step to act, and this engine has none. The impulse above
    // needs only the mass, 2 / 2 = 1, and takes x from 1 to 2.
    rb->addForce({100, 0, 0});
    bare->runFrames(10);
    EXPECT_EQ(rb->velocity(), (Vec3{2, 2, 3}));
    EXPECT_EQ(object->transform().position(), Vec3{});
}

TEST_F(BodyTest, Body2DMovesInItsPlaneUnderPushesGravityAndDrag) {
    struct Case {
        Vec2 force;  // a top-down mover's push: speed 192 x frame time
        float mass, drag, gravityScale;
    };
    const Case cases[] = {{{192 * 0.02f, 0}, 1, 0, 0}, {{0, -3.84f}, 2, 0, 0}, {{5, 5}, 1, 10, 0}, {{0, 0}, 1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.force.x << ", " << c.force.y);
        GameObject* o = object("Mover2D", {1, 2, 3});
        auto* body = o->addComponent<Body2D>();
        body->setMass(c.mass);
        body->setLinearDrag(c.drag);
        body->setGravityScale(c.gravityScale);
        body->addForce(c.force);
        steps(1);
        // Push and gravity are added first, then drag divides the sum. For the third case that is
        // 5 x 0.02 / 1.2 = 0.0833 on each axis.
        Vec2 v = (c.force / c.mass + Vec2{0, -9.81f} * c.gravityScale) * 0.02f / (1 + c.drag * 0.02f);
        EXPECT_NEAR(body->velocity().x, v.x, 1e-5f);
        EXPECT_NEAR(body->velocity().y, v.y, 1e-5f);
        Vec3 p = o->transform().position();
        EXPECT_NEAR(p.x, 1 + v.x * 0.02f, 1e-5f);
        EXPECT_NEAR(p.y, 2 + v.y * 0.02f, 1e-5f);
        EXPECT_EQ(p.z, 3) << "z never changes";
        steps(1);
        // Only x is compared, because in the gravity case y goes on gaining speed in the second
        // step.
        EXPECT_NEAR(body->velocity().x, v.x / (1 + c.drag * 0.02f), 1e-5f) << "the push was used up";
        engine->remove(*o);
        steps(1);
    }
}

}  // namespace
