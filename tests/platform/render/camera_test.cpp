// Camera screen points: the screen-to-world point at a depth (how the rifle places a
// bullet at the lower-left corner on the near clip plane) and its inverse.
#include <gtest/gtest.h>

#include "platform/render/render.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

// Each test gets a fresh engine holding one camera tagged MainCamera, and checks how that camera
// maps pixels to world points and back, which screen size it uses and how the main camera is
// chosen. The camera starts at the default pose, so world and camera space coincide until a test
// moves it. The raw pointers come from the engine and are usable only while it lives.
struct CameraFixture : ::testing::Test {
    void SetUp() override {
        engine = testing_support::makeEngine();
        object = engine->createObject("Maincam");
        object->tag = "MainCamera";
        camera = object->addComponent<Camera>();
    }
    std::unique_ptr<Engine> engine;
    GameObject* object = nullptr;
    Camera* camera = nullptr;
};

void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraFixture, ScreenPointsAtADepthLieOnTheFrustum) {
    camera->fieldOfView = 90;  // tan(45) = 1: the half-height at depth d is d
    float aspect = 1280.0f / 720.0f;
    struct Case { Vec3 screen; Vec3 local; };
    // Screen z is depth along the view axis, not distance along the ray. For the last case, 960 /
    // 1280 = 0.75 across, which is 0.5 of the half-width; at depth 4 that half-width is 4 *
    // aspect, giving 2 * aspect.
    const Case cases[] = {
        {{640, 360, 5}, {0, 0, 5}},                 // centre
        {{0, 0, 2}, {-2 * aspect, -2, 2}},          // lower-left corner (origin)
        {{1280, 720, 1}, {aspect, 1, 1}},           // upper-right corner
        {{960, 360, 4}, {2 * aspect, 0, 4}},        // three quarters across
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.x);
        expectNear(camera->screenToWorldPoint(c.screen), c.local);
    }
}

TEST_F(CameraFixture, PoseFovAndViewportAllTakePartAndWorldToScreenUndoesIt) {
    object->transform().localPosition = {3, 2, -7};
    object->transform().setEulerAngles({10, 35, 0});
    camera->fieldOfView = 27;
    camera->viewportPosition = {0.25f, 0.5f};
    // On the 1280 x 720 screen the rectangle spans x 320 to 960 and y 360 to 720, so the first and
    // last points below are its opposite corners.
    camera->viewportSize = {0.5f, 0.5f};
    for (Vec3 s : {Vec3{320, 360, 0.3f}, Vec3{700, 600, 50}, Vec3{960, 720, 1000}}) {
        Vec3 world = camera->screenToWorldPoint(s);
        EXPECT_NEAR(dot(world - object->transform().position(), object->transform().forward()), s.z, 1e-2f);
        // The tolerance is looser than the default because the depths reach 1000, where float
        // rounding is coarser.
        expectNear(camera->worldToScreenPoint(world), s, 2e-2f);
    }
    // The centre of its rectangle is straight ahead.
    expectNear(camera->screenToWorldPoint({640, 540, 10}), object->transform().position() + object->transform().forward() * 10);
}

TEST_F(CameraFixture, ProjectionAgreesWithScreenPoints) {
    object->transform().setEulerAngles({0, 90, 0});
    camera->fieldOfView = 40;
    Vec3 world = camera->screenToWorldPoint({100, 600, 25});
    Vec4 clip = camera->projectionMatrix() * (camera->viewMatrix() * Vec4{world.x, world.y, world.z, 1});
    // Undoes the perspective divide: pixel 100 is -0.84375 in the -1 to 1 range, and (-0.84375 +
    // 1) * 0.5 * 1280 = 100.
    EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 1280, 100, 0.05f);
    EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * 720, 600, 0.05f);
    EXPECT_GT(clip.z / clip.w, -1);
    EXPECT_LT(clip.z / clip.w, 1);
}

TEST_F(CameraFixture, ScreenIsTheRenderersOrTheHeadlessDefault) {
    EXPECT_EQ(screenOf(*engine).width, 1280);
    EXPECT_EQ(screenOf(*engine).height, 720);
    installRenderer(*engine).setScreen({800, 400, 2});
    EXPECT_EQ(screenOf(*engine).width, 800);
    // The camera sits at the origin, so a point straight ahead must land on the new centre, 400 by
    // 200, and not the old 640 by 360.
    expectNear(camera->worldToScreenPoint(object->transform().forward() * 3), {400, 200, 3});
}

TEST_F(CameraFixture, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    GameObject* other = engine->createObject("Cinema");
    Camera* cinema = other->addComponent<Camera>();
    EXPECT_EQ(Camera::main(*engine), camera);
    EXPECT_EQ(Camera::all(*engine), (std::vector<Camera*>{camera, cinema}));
    camera->setEnabled(false);
    EXPECT_EQ(Camera::main(*engine), nullptr);  // the untagged one never is
    EXPECT_EQ(Camera::all(*engine).size(), 2u);  // disabled cameras are still listed
    other->tag = "MainCamera";
    // The first camera still has its tag but is disabled, so the search passes over it.
    EXPECT_EQ(Camera::main(*engine), cinema);
}

}  // namespace
