// The quarry's small companions: hit-effect timers, the text left behind, the damage flash
// pressed through the GUI overlay, and targets walking their rails.
#include <gtest/gtest.h>

#include "game/quarry/quarry.h"
#include "platform/gui/gui.h"
#include "platform/render/render.h"
#include "support/test_engine.h"

namespace {

using platform::GameObject;
using platform::Vec3;

class QuarryEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.assetDir = testing_support::testData("game/quarry");
        engine = testing_support::makeEngine(o);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // scene.
        ASSERT_TRUE(engine->loadSceneNow("quarry_field").ok());
    }
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(QuarryEffectsTest, HitEffectLivesItsParticleTime) {
    struct Case {
        float particleTime;
        int framesAlive;  // frames after which it is still there
    };
    // At 60 frames a second, 0.5 s is 30 frames: the effect must still be there after frame 30 and
    // gone by frame 32. With a time of 0 no frame runs before the first check, and two frames must
    // be enough to end it.
    for (Case c : {Case{0, 0}, Case{0.5f, 30}}) {
        GameObject* effect = engine->createObject("effect");
        effect->addComponent<hit>()->particle_time = c.particleTime;
        // The check goes through a reference, which tests false once the object is gone; the raw
        // pointer would dangle by then.
        platform::ObjectRef ref = effect->ref();
        engine->runFrames(c.framesAlive);
        EXPECT_TRUE(ref) << c.particleTime;
        engine->runFrames(2);
        EXPECT_FALSE(ref) << c.particleTime;
    }
}

TEST_F(QuarryEffectsTest, DieMonLeavesOneCopyWhereItWakes) {
    GameObject* marker = engine->createObject("marker");
    marker->transform().setPosition({4, 2, 9});
    marker->addComponent<Die_mon>()->textui = platform::TemplateRef{"Quarry/Dust"};
    // Three frames rather than one, so a marker that left a copy every frame would fail the count
    // below.
    engine->runFrames(3);
    auto copies = engine->world().findComponents<hit>();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->transform().position(), (Vec3{4, 2, 9}));
}

TEST_F(QuarryEffectsTest, FlashButtonTurnsRenderersRedThenGrey) {
    auto* gui = engine->findSystem<platform::GuiOverlay>();
    GameObject& deer = *engine->world().find("Deer");
    deer.transform().find("Head")->gameObject().setActive(false);  // hidden parts flash too
    engine->runFrames(1);
    // Press and release land on the same point but in separate frames, so the overlay handles each
    // in its own frame.
    gui->pointerDown({100, 100});
    engine->runFrames(1);
    gui->pointerUp({100, 100});
    engine->runFrames(1);
    // Passing true takes in inactive children, so the hidden head's renderer is checked as well.
    auto renderers = deer.getComponentsInChildren<platform::RendererComponent>(true);
    ASSERT_FALSE(renderers.empty());
    for (auto* r : renderers) EXPECT_EQ(r->color(), platform::Color::red()) << r->gameObject().name;
    engine->runFrames(14);
    for (auto* r : renderers) EXPECT_EQ(r->color(), (platform::Color{0.5f, 0.5f, 0.5f, 1})) << r->gameObject().name;
}

TEST_F(QuarryEffectsTest, RailMoverWalksThereAndBackOnTheGameClock) {
    GameObject* walker = engine->createObject("walker");
    walker->transform().setPosition({10, 0, 10});
    RailMover& rail = *walker->addComponent<RailMover>();
    rail.PointA = {-5, 0, 0};
    rail.PointB = {5, 0, 0};
    rail.Speed = 6;
    // A to B is 10 long, so 15 travelled is 5 into the way back, fraction 0.5, and 20 is at A
    // again.
    for (auto [travelled, fraction] : {std::pair{0.f, 0.f}, {5.f, 0.5f}, {10.f, 1.f}, {15.f, 0.5f}, {20.f, 0.f}})
        EXPECT_NEAR(rail.railFraction(travelled), fraction, 1e-5f) << travelled;
    engine->runFrames(60);  // one second of walking from A
    // The points are offsets from where the walker stood: A is at x = 10 - 5 = 5, and one second
    // at speed 6 brings it to 11.
    EXPECT_NEAR(walker->transform().position().x, 11, 0.05f);
    EXPECT_NEAR(walker->transform().forward().x, 1, 1e-3f);
    engine->remove(*engine->world().find("ActionCamera"));  // it would ease the time scale back
    engine->runFrames(1);
    float held = walker->transform().position().x;
    engine->time().setTimeScale(0);
    engine->runFrames(30);
    // Exact equality holds because frames at time scale 0 add no game time.
    EXPECT_EQ(walker->transform().position().x, held);
}

}  // namespace
