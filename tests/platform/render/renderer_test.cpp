// The renderer's draw lists, built headless from a real scene: which cameras draw in which
// order, what each draws and in what order, lights, lightmaps and bad data.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/render.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.assetDir = testing_support::testData("platform/render");
        engine = testing_support::makeEngine(o);
        renderer = &installRenderer(*engine);
        ASSERT_TRUE(engine->loadSceneNow("draw_order").ok());
        engine->runFrames(1);
    }
    const DrawItem& item(std::uint32_t i) const { return renderer->frame().items.at(i); }
    // The name of the object whose mesh item `i` is, found by its world centre.
    std::string nameOf(std::uint32_t i) const {
        for (auto* m : engine->world().findComponents<MeshRenderer>())
            if (distance(m->transform().position(), item(i).model.transformPoint({})) < 1e-4f) return m->gameObject().name;
        return "?";
    }
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
};

TEST_F(RendererTest, EnabledCamerasDrawInDepthOrderIntoTheirRectangles) {
    const auto& passes = renderer->frame().passes;
    ASSERT_EQ(passes.size(), 2u);  // the disabled camera draws nothing
    EXPECT_EQ(passes[0].position, (Vec3{0, 1, -10}));
    EXPECT_TRUE(passes[0].clearSky);
    EXPECT_EQ((std::vector<int>(passes[0].viewport, passes[0].viewport + 4)), (std::vector<int>{0, 0, 1280, 720}));
    EXPECT_EQ((std::vector<int>(passes[1].viewport, passes[1].viewport + 4)), (std::vector<int>{896, 504, 384, 216}));
    EXPECT_FALSE(passes[1].clearSky);
}

TEST_F(RendererTest, HiddenAndBadRenderersAreLeftOutAndBadDataIsLoggedOnce) {
    EXPECT_EQ(renderer->frame().items.size(), 5u);  // terrain, crate, two glasses, ramp
    for (std::uint32_t i = 0; i < renderer->frame().items.size(); ++i) EXPECT_NE(nameOf(i), "Hidden");
    engine->runFrames(2);
    int lines = 0;
    for (const auto& l : engine->log().lines()) lines += l.find("unknown mesh 'teapot'") != std::string::npos;
    EXPECT_EQ(lines, 1);
    engine->world().find("Hidden")->getComponent<MeshRenderer>()->setEnabled(true);
    engine->runFrames(1);
    EXPECT_EQ(renderer->frame().items.size(), 6u);
}

TEST_F(RendererTest, TransparentMeshesDrawAfterOpaqueOnesBackToFrontPerCamera) {
    const CameraPass& main = renderer->frame().passes[0];
    ASSERT_EQ(main.transparent.size(), 2u);
    EXPECT_EQ(nameOf(main.transparent[0]), "GlassFar");
    EXPECT_EQ(nameOf(main.transparent[1]), "GlassNear");
    for (auto i : main.opaque) EXPECT_FALSE(item(i).transparent);
    EXPECT_EQ(main.opaque.size(), 3u);
    // Seen from the far side, the order turns round.
    engine->world().find("Main")->transform().localPosition = {0, 1, 40};
    engine->world().find("Main")->transform().setEulerAngles({0, 180, 0});
    engine->runFrames(1);
    EXPECT_EQ(nameOf(renderer->frame().passes[0].transparent[0]), "GlassNear");
}

TEST_F(RendererTest, SpritesAndParticlesDrawBySortingOrder) {
    const CameraPass& main = renderer->frame().passes[0];
    // Sprite order -2 first, then the dust (order 0, five billboards), then the sprite of order 3.
    ASSERT_EQ(main.quads.size(), 4u * 7);
    ASSERT_EQ(main.batches.size(), 3u);
    EXPECT_EQ(main.batches[0].quads, 1u);
    EXPECT_EQ(main.batches[1].quads, 5u);
    EXPECT_EQ(main.batches[2].quads, 1u);
    EXPECT_NEAR(main.quads[0].position.z, 2, 1e-4f);
    EXPECT_NEAR(main.quads.back().position.z, 9, 1e-4f);
    EXPECT_NEAR(main.quads[24].position.x - main.quads[25].position.x, -2, 1e-4f);  // the 2-wide sprite
    engine->world().find("SpriteBack")->getComponent<SpriteRenderer>()->sortingOrder = 10;
    engine->runFrames(1);
    EXPECT_NEAR(renderer->frame().passes[0].quads.back().position.z, 2, 1e-4f);
}

TEST_F(RendererTest, SunPointLightsAndSettingsReachTheFrame) {
    const Environment& env = renderer->frame().environment;
    EXPECT_FLOAT_EQ(env.sunIntensity, 1.2f);
    EXPECT_LT(env.sunDirection.y, -0.5f);  // pitched 50 degrees down
    ASSERT_EQ(env.pointLights.size(), 1u);
    EXPECT_FLOAT_EQ(env.pointLights[0].intensity, 3);
    engine->world().find("Lamp")->getComponent<Light>()->intensity = 0;
    engine->runFrames(1);
    EXPECT_TRUE(renderer->frame().environment.pointLights.empty());
}

TEST_F(RendererTest, LightmapsComeFromTheSettingsListOrFromCode) {
    const auto& maps = renderer->lightmaps();
    ASSERT_EQ(maps.size(), 2u);
    ASSERT_TRUE(maps[0]);
    EXPECT_EQ(maps[0]->width(), 4);
    EXPECT_FALSE(maps[1]);  // a missing texture is a hole in the list, and one log line
    EXPECT_TRUE(engine->log().containsPart("texture 'Maps/Missing'"));
    const DrawItem* crate = nullptr;
    for (const auto& i : renderer->frame().items) if (i.lightmap) crate = &i;
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->lightmap, maps[0].get());

    auto made = std::make_shared<Texture>(2, 2, Color::red(), "baked in code");
    renderer->setLightmaps({made});
    engine->runFrames(1);
    EXPECT_EQ(renderer->lightmaps().size(), 1u);
    bool found = false;
    for (const auto& i : renderer->frame().items) found |= i.lightmap == made.get();
    EXPECT_TRUE(found);
}

TEST(RendererNoScene, AnEmptySceneBuildsAFrameWithNoPass) {
    auto engine = testing_support::makeEngine();
    Renderer& r = installRenderer(*engine);
    EXPECT_EQ(&installRenderer(*engine), &r);  // installed once
    engine->runFrames(1);
    EXPECT_TRUE(r.frame().passes.empty());
    EXPECT_STREQ(r.backend().name(), "null");
}

// A camera at the origin looking along +z and meshes placed by code: what is culled, how
// items of one mesh and look become one instanced draw, and the calls the frame takes.
class RendererBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = testing_support::makeEngine({.physics = false});
        renderer = &installRenderer(*engine);
        GameObject* cam = engine->createObject("Cam");
        camera = cam->addComponent<Camera>();
    }
    MeshRenderer* mesh(const char* name, Vec3 at, const char* kind = "box") {
        auto* m = engine->createObject(name)->addComponent<MeshRenderer>();
        m->transform().localPosition = at;
        m->mesh = kind;
        return m;
    }
    const CameraPass& pass() {
        engine->runFrames(1);
        return renderer->frame().passes.at(0);
    }
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
};

TEST_F(RendererBatchTest, MeshesOutOfViewAreCulledAndDrawnAgainOnceInView) {
    mesh("Ahead", {0, 0, 10});
    mesh("Behind", {0, 0, -10});
    mesh("FarLeft", {-100, 0, 10});
    mesh("Beyond", {0, 0, 2000});  // past the far clip
    auto* edge = mesh("Edge", {0, 0, 10});
    // Its centre lies outside the view, but a corner of the 6-wide box reaches into it.
    edge->transform().localScale = {6, 6, 6};
    edge->transform().localPosition = {0.58f * 10 * 1.78f + 2.5f, 0, 10};
    EXPECT_EQ(pass().opaque.size(), 2u);
    EXPECT_EQ(renderer->frame().passes[0].culled, 3u);

    camera->transform().setEulerAngles({0, 180, 0});  // now "Behind" is ahead
    const CameraPass& turned = pass();
    ASSERT_EQ(turned.opaque.size(), 1u);
    EXPECT_EQ(renderer->frame().items[turned.opaque[0]].centre, (Vec3{0, 0, -10}));
}

// A renderer that did not move keeps its model from the frame before; each way of moving it
// (its own pose, a parent's, a new parent) must show in the very next frame.
TEST_F(RendererBatchTest, AKeptModelFollowsEveryMoveOfItsObjectOrItsParents) {
    GameObject* carrier = engine->createObject("Carrier");
    carrier->transform().localPosition = {0, 0, 10};
    auto* child = mesh("Child", {1, 0, 0});
    child->transform().setParent(&carrier->transform(), false);
    auto modelOrigin = [&] {
        pass();
        for (const DrawItem& d : renderer->frame().items)
            if (d.centre == child->transform().position()) return d.model.transformPoint({});
        return Vec3{-999, -999, -999};
    };
    EXPECT_EQ(modelOrigin(), (Vec3{1, 0, 10}));
    EXPECT_EQ(modelOrigin(), (Vec3{1, 0, 10}));  // unmoved: the same
    carrier->transform().localPosition = {0, 2, 10};
    EXPECT_EQ(modelOrigin(), (Vec3{1, 2, 10}));
    carrier->transform().localScale = {2, 2, 2};
    EXPECT_EQ(modelOrigin(), (Vec3{2, 2, 10}));
    EXPECT_FLOAT_EQ(renderer->frame().items.at(0).model.at(0, 0), 2);
    child->transform().setParent(nullptr, false);
    EXPECT_EQ(modelOrigin(), (Vec3{1, 0, 0}));
}

// A renderer that stays put keeps its bounds, but a new mesh brings bounds of its own: a mesh
// made off to one side is culled by where it is, not where the box was.
TEST_F(RendererBatchTest, KeptBoundsFollowANewMeshOfARendererThatStaysPut) {
    auto* crate = mesh("Crate", {0, 0, 10});
    EXPECT_EQ(pass().culled, 0u);
    auto side = makeTriangleMesh({{500, 0, 0}, {501, 0, 0}, {500, 1, 0}}, {0, 1, 2});
    ASSERT_TRUE(side.ok());
    crate->setMesh(*side);
    const CameraPass& p = pass();
    EXPECT_EQ(p.culled, 1u) << "far to the side of the view";
    EXPECT_EQ(renderer->frame().items.at(0).centre, (Vec3{500.5f, 0.5f, 10}));
}

TEST_F(RendererBatchTest, OneMeshAndLookIsOneInstancedDrawWhateverItsColour) {
    auto tex = std::make_shared<Texture>(2, 2, Color::red(), "bark");
    for (int i = 0; i < 6; ++i) mesh("Box", {static_cast<float>(i) - 3, 0, 10})->material.color = {0.1f * static_cast<float>(i), 1, 1, 1};
    mesh("Ball", {0, 2, 10}, "sphere");
    mesh("BarkBox", {1, 2, 10})->material.image = tex;
    mesh("UnlitBox", {2, 2, 10})->material.lit = false;
    mesh("Box", {-1, 2, 10});  // joins the first boxes, though it comes after the others in the scene
    const CameraPass& p = pass();
    ASSERT_EQ(p.opaqueBatches.size(), 4u);
    auto batchOf = [&](auto pick) {
        auto it = std::find_if(p.opaqueBatches.begin(), p.opaqueBatches.end(), pick);
        return it == p.opaqueBatches.end() ? MeshBatch{} : *it;
    };
    const MeshData* box = renderer->primitive(MeshKind::Box).get();
    MeshBatch boxes = batchOf([&](const MeshBatch& b) { return b.mesh == box && !b.texture && b.lit; });
    EXPECT_EQ(boxes.count, 7u);
    EXPECT_EQ(batchOf([&](const MeshBatch& b) { return b.texture == tex.get(); }).count, 1u);
    EXPECT_EQ(batchOf([&](const MeshBatch& b) { return !b.lit; }).count, 1u);
    EXPECT_EQ(batchOf([&](const MeshBatch& b) { return b.mesh != box; }).count, 1u);
    // Instances keep their own pose and colour, in scene order within the batch.
    ASSERT_EQ(p.instances.size(), 10u);
    EXPECT_FLOAT_EQ(p.instances[boxes.first + 1].color.r, 0.1f);
    EXPECT_FLOAT_EQ(p.instances[boxes.first + 6].model.at(1, 3), 2);
    // The sky, then one call per batch.
    EXPECT_EQ(renderer->drawCalls(), 5u);
}

TEST_F(RendererBatchTest, TransparentMeshesBatchOnlyWhileBackToFrontAllowsIt) {
    for (float z : {10.0f, 20.0f, 30.0f, 40.0f}) {
        auto* m = mesh("Glass", {0, 0, z}, z == 20.0f ? "sphere" : "box");
        m->material.transparent = true;
    }
    const CameraPass& p = pass();
    // Back to front: box 40, box 30 (one run), sphere 20, box 10.
    ASSERT_EQ(p.transparentBatches.size(), 3u);
    EXPECT_EQ(p.transparentBatches[0].count, 2u);
    EXPECT_EQ(p.transparentBatches[1].mesh, renderer->primitive(MeshKind::Sphere).get());
    EXPECT_FLOAT_EQ(p.instances[p.transparentBatches[0].first].model.at(2, 3), 40);
    EXPECT_FLOAT_EQ(p.instances[p.transparentBatches[2].first].model.at(2, 3), 10);
}

}  // namespace
