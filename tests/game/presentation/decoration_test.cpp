// The decoration behaviours on real objects of a headless engine: billboards, water, stands,
// drag-to-turn, sliding panels, sorted sprites, the top-down walker, self-ending effects and
// the lightmapped map piece.
#include <gtest/gtest.h>

#include <cmath>

#include "game/presentation/presentation.h"
#include "platform/input/input.h"
#include "platform/physics/body2d.h"
#include "platform/render/render.h"
#include "support/log_order.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

// A widget's object whose drag turns `model`, MoveSpeed `speed`.
GameObject* dragAreaTurning(Engine& engine, GameObject& model, float speed) {
    // The pad needs no visual or hit area: the tests send it OnPress themselves, and the drag is
    // read from the injected mouse position.
    GameObject* pad = engine.createObject("DragArea");
    auto* turn = pad->addComponent<TouchRotation>();
    turn->Playerob = model.ref();
    turn->MoveSpeed = speed;
    return pad;
}

// Each test gets its own engine, so objects found by name, such as the camera, cannot leak from
// one test into the next.
class DecorationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = testing_support::makeEngine();
        input = engine->findSystem<Input>();
    }
    // Heading in degrees from +z towards +x, so a forward of (1, 0, 0) gives 90. Pitch drops out
    // because y is ignored. The result lies between -180 and 180, so expected angles must stay in
    // that range.
    float yawOf(GameObject* o) {
        Vec3 f = o->transform().forward();
        return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    }
    std::unique_ptr<Engine> engine;
    Input* input = nullptr;
};

TEST_F(DecorationTest, BillboardFacesTheWayTheCameraLooksKeepingUpright) {
    // No camera component is added: a plain object of this name is enough for the billboard to
    // follow.
    GameObject* cam = engine->createObject("Maincam");
    cam->transform().setRotation(Quat::euler({35, 40, 0}));  // looking down and to the right
    GameObject* grass = engine->createObject("Grass");
    grass->addComponent<Billboard>();
    engine->runFrames(1);
    Vec3 f = grass->transform().forward();
    // The camera's pitch of 35 must not reach the sprite, only its yaw of 40; a level forward has
    // y at 0.
    EXPECT_NEAR(f.y, 0, 1e-5);
    EXPECT_NEAR(yawOf(grass), 40, 1e-3);
    // The camera turns; the sprite follows on the next frame.
    cam->transform().setRotation(Quat::euler({-10, -120, 0}));
    engine->runFrames(1);
    EXPECT_NEAR(yawOf(grass), -120, 1e-3);
}

TEST_F(DecorationTest, BillboardWithoutACameraStaysAsItIs) {
    GameObject* grass = engine->createObject("Grass");
    grass->transform().setRotation(Quat::euler({0, 15, 0}));
    grass->addComponent<Billboard>();
    engine->runFrames(2);
    EXPECT_NEAR(yawOf(grass), 15, 1e-3);
}

TEST_F(DecorationTest, WaterRunsItsDefaultClipAtTheSetSpeed) {
    GameObject* pond = engine->createObject("Pond");
    auto* anim = pond->addComponent<Animation>();
    anim->addClip({.name = "Ripple", .wrap = WrapMode::Loop, .length = 2, .tracks = {}});
    anim->clip = "Ripple";
    // The multiplier ends up as the playing state's speed: at 0.25 the 2 s ripple takes 8 s.
    pond->addComponent<WaterAnimSpeed>()->speedMultiplier = 0.25f;
    engine->runFrames(2);
    ASSERT_NE(anim->state("Ripple"), nullptr);
    EXPECT_FLOAT_EQ(anim->state("Ripple")->speed, 0.25f);
}

TEST_F(DecorationTest, StandTurnsByItsSpeedEveryFrame) {
    GameObject* stand = engine->createObject("Stand");
    stand->addComponent<Weapon_Rotate>()->rot_speed = 10;
    engine->runFrames(3);
    // Three frames of 10 degrees each; the very first frame already turns the stand.
    EXPECT_NEAR(yawOf(stand), 30, 1e-3);
}

TEST_F(DecorationTest, DragTurnsTheModelOnlyWhileHeld) {
    GameObject* model = engine->createObject("Rifle");
    GameObject* pad = dragAreaTurning(*engine, *model, 6);
    // The pointer is placed and one frame run before the press, so the drag is measured from a
    // known spot and not as a jump from wherever the pointer was.
    input->injectMouseMove({500, 300});
    engine->runFrames(1);
    engine->sendMessage(*pad, "OnPress", 1);
    input->injectMouseMove({440, 300});  // 60 px to the left
    engine->runFrames(1);
    // Read after the frame that did the turning, so it is that frame's own length: 60 px x 6 x
    // 1/60 s makes 6 degrees.
    float dt = engine->time().deltaTime;
    EXPECT_NEAR(yawOf(model), 60 * 6 * dt, 1e-3);
    float held = yawOf(model);
    // The turn follows the pointer's movement within a frame, not its distance from where the
    // press began.
    engine->runFrames(1);  // the pointer rests: the turn stops
    EXPECT_NEAR(yawOf(model), held, 1e-4);
    engine->sendMessage(*pad, "OnPress", 0);
    // If this move of 340 px still counted, it would add 34 degrees.
    input->injectMouseMove({100, 300});
    engine->runFrames(2);
    EXPECT_NEAR(yawOf(model), held, 1e-4) << "released: the model stays where it was left";
}

// At 15 or 144 frames a second as at 60: a stand of 0.25 degrees a frame turns 15 degrees in a
// second, and a pointer dragged 60 pixels over a second turns a model of MoveSpeed 6 by
// 60 x 6 / 60 = 6 degrees.
TEST(DecorationAtFrameRates, StandsSpinAndDragsTurnAtOnePace) {
    // Steps that ignored the frame length would show here: the stand would turn 3.75 degrees in a
    // second at 15 frames and 36 at 144. Scaling a drag by the frame time alone would give 24
    // degrees at 15 frames instead of 6.
    for (int rate : {15, 60, 144}) {
        SCOPED_TRACE(std::to_string(rate) + " frames a second");
        testing_support::TestEngineOptions o;
        o.frameRate = rate;
        o.physics = false;
        auto engine = testing_support::makeEngine(o);
        auto* input = engine->findSystem<Input>();
        auto yawOf = [](GameObject* g) {
            Vec3 f = g->transform().forward();
            return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
        };
        GameObject* stand = engine->createObject("Stand");
        stand->addComponent<Weapon_Rotate>()->rot_speed = 0.25f;
        GameObject* model = engine->createObject("Rifle");
        GameObject* pad = dragAreaTurning(*engine, *model, 6);
        input->injectMouseMove({500, 300});
        engine->runFrames(1);
        // The stand has already turned during the settling frame, so only what it adds afterwards
        // is measured.
        const float spun = yawOf(stand);
        engine->sendMessage(*pad, "OnPress", 1);
        for (int i = 1; i <= rate; ++i) {
            // The same 60 px is cut into as many steps as there are frames: 4 px each at 15
            // frames, about 0.42 px at 144. The last step always ends at x = 440.
            input->injectMouseMove({500 - 60.0f * static_cast<float>(i) / static_cast<float>(rate), 300});
            engine->runFrames(1);
        }
        EXPECT_NEAR(yawOf(stand) - spun, 15, 1e-2);
        EXPECT_NEAR(yawOf(model), 6, 1e-3);
    }
}

TEST_F(DecorationTest, SlidingPanelAtSpeedZeroPlaysAtOneAndKeepsIt) {
    GameObject* panel = engine->createObject("Panel");
    // The panel is kept inactive while its clip is filled in, because the slide starts when it
    // becomes active.
    panel->setActive(false);
    auto* move = panel->addComponent<UI_MOVE>();
    move->Animation_Move = {.name = "SlideIn", .length = 0.5f, .tracks = {}};
    panel->setActive(true);
    engine->runFrames(1);
    // The test never sets the speed; the panel replaces its zero with 1 in the field itself, not
    // just in the playing state.
    EXPECT_FLOAT_EQ(move->Animation_Speed, 1);
    // The test added no Animation, so the panel must have made its own.
    auto* anim = panel->getComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->isPlaying("SlideIn"));
    EXPECT_FLOAT_EQ(anim->state("SlideIn")->speed, 1);
    // Shown again: the slide starts over.
    engine->runFrames(10);
    panel->setActive(false);
    panel->setActive(true);
    // Checked before another frame runs: the restart happens on activation. Ten frames had taken
    // the slide about 0.17 s in, so a zero here is a real rewind.
    EXPECT_FLOAT_EQ(anim->state("SlideIn")->time, 0);
}

TEST(SpriteSortingOrder, RoundsHalvesToTheEvenNeighbour) {
    struct Case { float height, offset; int order; };
    // The order is the negated rounding of height minus offset, so higher sprites sort lower. 2.5
    // rounds to 2 and gives -2, where rounding halves away from zero would give -3; 3.0 with
    // offset 1 leaves 2 and gives -2.
    for (Case c : {Case{2.5f, 0, -2}, {3.5f, 0, -4}, {-0.5f, 0, 0}, {2.6f, 0, -3}, {3.0f, 1, -2}, {-1.5f, 0, 2}})
        EXPECT_EQ(spriteSortingOrder(c.height, c.offset), c.order) << c.height << " - " << c.offset;
}

TEST_F(DecorationTest, StillSpriteIsSortedOnceAndDropsItsSorter) {
    GameObject* rock = engine->createObject("Rock");
    rock->transform().setPosition({0, 3.5f, 0});
    auto* sprite = rock->addComponent<SpriteRenderer>();
    rock->addComponent<SpriteSorter>();
    engine->runFrames(2);
    EXPECT_EQ(sprite->sortingOrder, -4);
    // The sorter is gone after its one pass, so moving such a sprite later does not sort it again.
    EXPECT_EQ(rock->getComponent<SpriteSorter>(), nullptr);
}

// A walker driven by stick input through real physics; its checks read the body's velocity and the
// sprite's order.
class TopDownTest : public DecorationTest {
protected:
    void SetUp() override {
        DecorationTest::SetUp();
        // The axes get no dead zone of their own, so the stick's value reaches the walker
        // unchanged and only its minMoveValue decides.
        input->bindAxis({.name = "Horizontal", .stick = GamepadAxis::LeftX, .deadZone = 0});
        input->bindAxis({.name = "Vertical", .stick = GamepadAxis::LeftY, .deadZone = 0});
        walker = engine->createObject("Walker");
        body = walker->addComponent<Body2D>();
        // Without gravity, any vertical speed comes from the stick alone.
        body->setGravityScale(0);
        walker->addComponent<SpriteRenderer>();
        walker->addComponent<TopDownCharacter>();
    }
    Vec2 velocityAfterSticks(float x, float y) {
        input->injectGamepadAxis(1, GamepadAxis::LeftX, x);
        input->injectGamepadAxis(1, GamepadAxis::LeftY, y);
        // The stick stays where it was put, and three frames let the input reach the body through
        // a physics step.
        engine->runFrames(3);
        return body->velocity();
    }
    GameObject* walker = nullptr;
    Body2D* body = nullptr;
};

TEST_F(TopDownTest, AnAxisExactlyAtTheDeadZoneGivesNoPush) {
    // A pad reports in steps of 1/32767: make the dead zone the step nearest 0.1 so the stick
    // sits exactly on it.
    float onTheEdge = static_cast<float>(std::lround(0.1 * 32767)) / 32767.0f;
    walker->getComponent<TopDownCharacter>()->minMoveValue = onTheEdge;
    // The two axes carry opposite signs, so the edge is checked in both directions. A value equal
    // to the limit counts as no input, hence the exact zeros.
    Vec2 v = velocityAfterSticks(onTheEdge, -onTheEdge);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
}

TEST_F(TopDownTest, BothAxesPushInTheSameStepAndTheSpriteKeepsSorted) {
    Vec2 v = velocityAfterSticks(0.5f, -0.8f);
    EXPECT_GT(v.x, 0);
    EXPECT_LT(v.y, 0);
    walker->transform().setPosition({0, -2.4f, 0});
    engine->runFrames(1);
    // The sticks are still held and the body keeps moving, so the height is read back rather than
    // assumed. At exactly -2.4 the order would be 3: -2.4 - 1 = -3.4, rounded to -3 and negated.
    float y = walker->transform().position().y;
    EXPECT_EQ(walker->getComponent<SpriteRenderer>()->sortingOrder, spriteSortingOrder(y, 1.0f));
}

class EffectTest : public DecorationTest {
protected:
    // The fields are set after the component is added but before any frame runs; the effect reads
    // them on its first frame.
    GameObject* makeEffect(float life, std::string spawnEnd = "") {
        GameObject* fx = engine->createObject("Flash");
        fx->transform().setPosition({1, 2, 3});
        fx->addComponent<Light>()->intensity = 0.6f;
        auto* s = fx->addComponent<ParticleSetting>();
        s->LifeTime = life;
        s->PositionOffset = {0, 1, 0};
        s->SpawnEnd = TemplateRef{spawnEnd};
        return fx;
    }
};

TEST_F(EffectTest, StartsShiftedFadesItsLightToZeroAndEndsItself) {
    GameObject* fx = makeEffect(2.0f);
    // The raw pointer is no good once the effect has removed itself; the reference turns false
    // instead and can still be asked.
    ObjectRef ref = fx->ref();
    engine->runFrames(1);
    EXPECT_EQ(fx->transform().position(), (Vec3{1, 3, 3}));
    testing_support::runGameSeconds(*engine, 1.0);
    ASSERT_TRUE(ref);
    // The light loses 0.5 a second: 0.6 is down to about 0.1 after one second, and half a second
    // later it would be below zero without the floor.
    EXPECT_NEAR(fx->getComponent<Light>()->intensity, 0.1f, 0.02f);
    testing_support::runGameSeconds(*engine, 0.5);
    ASSERT_TRUE(ref);
    EXPECT_EQ(fx->getComponent<Light>()->intensity, 0) << "a light fades out, never below dark";
    // This brings the total to just over 2.1 s, past the life of 2 s.
    testing_support::runGameSeconds(*engine, 0.6);
    EXPECT_FALSE(ref);
}

TEST_F(EffectTest, LeavesOneEndEffectWhereItEnds) {
    makeEffect(0.2f, "Quarry/Dust");
    testing_support::runGameSeconds(*engine, 0.5);
    // The template's path ends in the name the new object carries. The run goes on 0.3 s past the
    // end, so a second spawn would be counted too.
    ASSERT_EQ(testing_support::liveRootsNamed(*engine, "Dust"), 1);
    GameObject* end = engine->world().find("Dust");
    // The end effect appears at the shifted position, not at the (1, 2, 3) where the effect was
    // placed.
    EXPECT_EQ(end->transform().position(), (Vec3{1, 3, 3}));
}

TEST_F(EffectTest, RandomTurnStaysARotation) {
    GameObject* fx = makeEffect(5);
    fx->getComponent<ParticleSetting>()->RandomRotation = true;
    engine->runFrames(1);
    Quat q = fx->transform().rotation();
    // The turn is random, so no angle can be expected; what must hold is unit length, without
    // which the quaternion would not be a pure rotation.
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-5);
}

TEST_F(DecorationTest, LightMapPutsTheMapPieceInAndInstallsItsLightmap) {
    // The renderer has to be there before the first frame, since that is where the lightmap is
    // installed.
    Renderer& renderer = installRenderer(*engine);
    GameObject* loader = engine->createObject("LightMap");
    loader->addComponent<LightMap>();
    auto* start = loader->addComponent<StartMessages>();
    // The order matters: the map piece is put in first, then its lightmaps are set up.
    start->messages = {"MapLoad", "InitLightmaps"};
    // Cleared so that the line looked for below can only come from this frame.
    engine->log().clear();
    engine->runFrames(1);
    EXPECT_NE(engine->world().find("M001"), nullptr);
    ASSERT_EQ(renderer.lightmaps().size(), 1u);
    ASSERT_NE(renderer.lightmaps()[0], nullptr);
    EXPECT_GT(renderer.lightmaps()[0]->width(), 0);
    EXPECT_TRUE(testing_support::linesInOrder(engine->log().lines(), {"Lightmap Load"}));
}

}  // namespace
