// The renderer's draw lists, built headless from a real scene: which cameras draw in which
// order, what each draws and in what order, lights, lightmaps and bad data.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>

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
        m->setMesh(kind);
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
    for (int i = 0; i < 6; ++i) mesh("Box", {static_cast<float>(i) - 3, 0, 10})->editMaterial().color = {0.1f * static_cast<float>(i), 1, 1, 1};
    mesh("Ball", {0, 2, 10}, "sphere");
    mesh("BarkBox", {1, 2, 10})->editMaterial().image = tex;
    mesh("UnlitBox", {2, 2, 10})->editMaterial().lit = false;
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
        m->editMaterial().transparent = true;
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

namespace {

// The renderer keeps what it draws of each renderer between frames and reads it again only
// when told; whatever happens to a renderer or to an object above it, the next frame's items
// are what a walk over the world's live renderers gives.
class KeptItemsTest : public RendererBatchTest {
protected:
    void SetUp() override {
        RendererBatchTest::SetUp();
        for (const char* name : {"A", "B", "C", "D", "E"}) boxes.push_back(mesh(name, {static_cast<float>(boxes.size()), 0, 10}));
        parent = engine->createObject("Parent");
        parent->transform().localPosition = {0, 3, 10};
        child = mesh("Child", {1, 0, 0});
        child->transform().setParent(&parent->transform(), false);
        holder = engine->createObject("Holder");
        holder->setActive(false);
        engine->runFrames(3);
    }
    struct Seen {
        Vec3 origin;
        Color color;
        const MeshData* mesh;
        const Texture* texture;
        bool transparent;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> drawn() const {
        std::vector<Seen> out;
        for (const DrawItem& d : renderer->frame().items)
            out.push_back({d.model.transformPoint({}), d.color, d.mesh, d.texture, d.transparent});
        return out;
    }
    // The world as it is: every live, enabled, active mesh renderer not marked for removal.
    std::vector<Seen> expected() const {
        std::vector<Seen> out;
        for (MeshRenderer* m : engine->world().findComponents<MeshRenderer>()) {
            if (!m->enabled() || m->isBeingRemoved()) continue;
            const Material& mat = m->material();
            const Texture* tex = mat.image ? mat.image.get() : mat.texture.empty() ? nullptr : renderer->texture(mat.texture).get();
            auto kind = meshKindFromName(m->mesh());
            out.push_back({m->transform().position(), mat.color, renderer->primitive(*kind).get(), tex, mat.transparent});
        }
        return out;
    }
    std::vector<MeshRenderer*> boxes;
    GameObject* parent = nullptr;
    GameObject* holder = nullptr;
    MeshRenderer* child = nullptr;
};

TEST_F(KeptItemsTest, TheNextFrameShowsEveryChangeOfARendererOrItsObjects) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::size_t items;
    };
    auto bark = std::make_shared<Texture>(2, 2, Color::red(), "bark");
    const Case cases[] = {
        {"moved", [&] { boxes[1]->transform().localPosition = {1, 5, 10}; }, 6},
        {"its parent moved", [&] { parent->transform().localPosition = {0, 4, 12}; }, 6},
        {"its parent scaled", [&] { parent->transform().localScale = {2, 2, 2}; }, 6},
        {"disabled", [&] { boxes[1]->setEnabled(false); }, 5},
        {"enabled again, in its scene place", [&] { boxes[1]->setEnabled(true); }, 6},
        {"its object made inactive", [&] { boxes[2]->gameObject().setActive(false); }, 5},
        {"its object active again", [&] { boxes[2]->gameObject().setActive(true); }, 6},
        {"its parent made inactive", [&] { parent->setActive(false); }, 5},
        {"its parent active again", [&] { parent->setActive(true); }, 6},
        {"reparented under an inactive object", [&] { boxes[3]->transform().setParent(&holder->transform(), false); }, 5},
        {"reparented back under a moved parent", [&] { boxes[3]->transform().setParent(&parent->transform(), false); }, 6},
        {"recoloured", [&] { boxes[0]->setColor({0.2f, 0.4f, 0.6f, 1}); }, 6},
        {"made transparent", [&] { boxes[4]->editMaterial().transparent = true; }, 6},
        {"given a named texture", [&] { boxes[0]->editMaterial().texture = "bark"; }, 6},
        {"its texture's name given to a made one", [&] { renderer->registerTexture("bark", bark); }, 6},
        {"given another mesh", [&] { boxes[2]->setMesh("sphere"); }, 6},
        {"given a mesh that cannot be made", [&] { boxes[2]->setMesh("teapot"); }, 5},
        {"given a good mesh again", [&] { boxes[2]->setMesh("capsule"); }, 6},
        {"joined by a new renderer on an old object", [&] { boxes[0]->gameObject().addComponent<MeshRenderer>()->setMesh("cone"); }, 7},
        {"marked for removal", [&] { engine->world().remove(*boxes[1]); }, 6},
        {"its object removed (drawn until the frame's end)", [&] { engine->remove(boxes[4]->gameObject()); }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        if (std::string_view(c.what) == "given a mesh that cannot be made") {
            // bad data is drawn by no one; the walk below cannot name its mesh
            engine->runFrames(1);
            EXPECT_EQ(renderer->frame().items.size(), c.items);
            continue;
        }
        renderer->buildFrame();  // within the frame of the change, before the frame's end
        std::vector<Seen> now = drawn();
        EXPECT_EQ(now.size(), c.items);
        EXPECT_TRUE(now == expected());
        engine->runFrames(1);
        renderer->buildFrame();
        EXPECT_TRUE(drawn() == expected());
    }
    EXPECT_EQ(renderer->frame().items.size(), 5u);
}

}  // namespace

namespace {

// A renderer installed after renderers were made takes on those that are shown.
TEST(RendererStart, RenderersMadeBeforeTheRendererAreDrawnByIt) {
    auto engine = testing_support::makeEngine({.physics = false});
    engine->createObject("Cam")->addComponent<Camera>();
    GameObject* shown = engine->createObject("Shown");
    shown->transform().localPosition = {0, 0, 10};
    shown->addComponent<MeshRenderer>();
    engine->createObject("Off")->addComponent<MeshRenderer>()->setEnabled(false);
    Renderer& renderer = installRenderer(*engine);
    engine->runFrames(1);
    ASSERT_EQ(renderer.frame().items.size(), 1u);
    EXPECT_EQ(renderer.frame().items[0].model.transformPoint({}), (Vec3{0, 0, 10}));
}

}  // namespace
