// Walking the range as a player does, headless: the start scene brings the record, the range
// is loaded, and keys, fingers and the HUD's jump button arrive through Input and the UI.
#include <gtest/gtest.h>

#include "game/hunt/hunt.h"
#include "game/quarry/quarry.h"
#include "game/weapon/weapon.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

TEST(WalkVector, APushBecomesAWayOnTheGroundSquaredAndCapped) {
    struct Case {
        Vec2 push;
        float yaw;
        Vec3 expected;
    };
    const Case cases[] = {
        {{0, 1}, 0, {0, 0, 1}},          // straight ahead
        {{0.5f, 0}, 0, {0.25f, 0, 0}},   // half a push walks at a quarter
        {{3, 4}, 0, {0.6f, 0, 0.8f}},    // more than a full push is a full one
        {{0, 1}, 90, {1, 0, 0}},         // ahead is where the player faces
        {{0, 0}, 45, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Vec3 got = WalkControls::walkVector(c.push, c.yaw);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5) << c.push.x << "," << c.push.y << " yaw " << c.yaw;
        EXPECT_NEAR(got.y, c.expected.y, 1e-5);
        EXPECT_NEAR(got.z, c.expected.z, 1e-5);
    }
}

class WalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.dataDir = dir.path();
        o.audio = o.renderer = true;
        engine = testing_support::makeEngine(o);
        input = engine->findSystem<Input>();
        ASSERT_TRUE(engine->loadSceneNow("start").ok());
        engine->runFrames(1);
        ASSERT_TRUE(engine->loadSceneNow("range").ok());
        player = engine->world().find("Player");
        mover = player->getComponent<CharacterMover>();
        seconds(0.5);
    }
    void TearDown() override {
        engine.reset();
    }
    void seconds(double s) { testing_support::runGameSeconds(*engine, s); }
    Vec3 at() const { return player->transform().position(); }
    // The tallest the player stands over the next `s` seconds.
    float peak(double s) {
        float top = at().y;
        double until = engine->time().time + s;
        while (engine->time().time < until) {
            engine->runFrames(1);
            top = std::max(top, at().y);
        }
        return top;
    }

    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
    Input* input = nullptr;
    GameObject* player = nullptr;
    CharacterMover* mover = nullptr;
};

TEST_F(WalkTest, ThePlayerStandsOnTheFiringPlatformAtEyeHeight) {
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(at().y, 2.15f, 0.05f);
    Vec3 rest = at();
    seconds(2);
    EXPECT_NEAR(distance(at(), rest), 0, 0.01f) << "standing still";
}

// S walks back and D to the right, on the platform (W would meet the sandbags).
TEST_F(WalkTest, TheKeysWalkOnTheGround) {
    struct Case {
        Key key;
        Vec3 way;
    };
    for (Case c : {Case{Key::S, {0, 0, -1}}, Case{Key::D, {1, 0, 0}}}) {
        Vec3 from = at();
        input->injectKey(c.key, true);
        seconds(0.4);
        input->injectKey(c.key, false);
        seconds(0.4);
        Vec3 walked = at() - from;
        EXPECT_GT(dot(walked, c.way), 0.8f) << keyName(c.key);
        EXPECT_LT((walked - c.way * dot(walked, c.way)).length(), 0.05f) << keyName(c.key) << ": straight, on the platform";
    }
}

// A finger dragged on the left half walks; on the right half it only turns the view.
TEST_F(WalkTest, ALeftHalfDragWalksAndARightHalfDragLooks) {
    const float h = static_cast<float>(input->screenHeight());
    auto drag = [&](std::int64_t id, Vec2 start, Vec2 step) {
        input->injectTouch(id, TouchPhase::Began, start);
        engine->runFrames(1);
        for (int i = 1; i <= 30; ++i) {
            input->injectTouch(id, TouchPhase::Moved, start + step * static_cast<float>(i));
            engine->runFrames(1);
        }
        input->injectTouch(id, TouchPhase::Ended, start + step * 30.0f);
        engine->runFrames(1);
    };
    Vec3 from = at();
    drag(1, {300, h / 2}, {4, 0});  // dragged right: walks to the right
    Vec3 walked = at() - from;
    EXPECT_GT(walked.x, 0.5f);
    EXPECT_NEAR(walked.z, 0, 0.05f);
    from = at();
    Quat facing = player->transform().rotation();
    drag(2, {900, h / 2}, {4, 0});
    EXPECT_NEAR(distance(at(), from), 0, 0.01f) << "the right half looks";
    EXPECT_GT(Quat::angle(player->transform().rotation(), facing), 1.0f);
}

// Space jumps, and so does the HUD's jump button; the player lands where it was.
TEST_F(WalkTest, SpaceAndTheJumpButtonJump) {
    const float ground = at().y;
    input->injectKey(Key::Space, true);
    float top = peak(1.5);
    input->injectKey(Key::Space, false);
    EXPECT_GT(top, ground + 0.5f);
    EXPECT_NEAR(at().y, ground, 0.05f);

    auto* ui = engine->findSystem<UiSystem>();
    ui->refresh();
    GameObject* button = &engine->world().find("Canvas")->transform().find("Hud/Jump")->gameObject();
    Vec2 c = button->getComponent<UiVisual>()->placedRect().center();
    Vec2 tapAt{c.x, static_cast<float>(input->screenHeight()) - c.y};
    input->injectTouch(9, TouchPhase::Began, tapAt);
    engine->runFrames(1);
    input->injectTouch(9, TouchPhase::Ended, tapAt);
    EXPECT_GT(peak(1.5), ground + 0.5f);
    EXPECT_NEAR(at().y, ground, 0.05f);
}

// A practice plate knocked over stands back up where it stood, 5 s later at full speed.
TEST_F(WalkTest, AKnockedPlateStandsBackUp) {
    GameObject* plate = engine->world().find("Plates/Plate2");
    ASSERT_NE(plate, nullptr);
    Vec3 stood = plate->transform().position();
    EXPECT_NEAR(Quat::angle(plate->transform().rotation(), Quat::identity()), 0, 0.5f) << "at rest, upright";
    plate->getComponent<Rigidbody>()->addForceAtPosition({0, 0, 40}, stood + Vec3{0, 0.4f, 0}, ForceMode::Impulse);
    seconds(1);
    auto* dummy = plate->getComponent<DummyTarget>();
    ASSERT_TRUE(dummy->knocked());
    seconds(4.2);
    EXPECT_FALSE(dummy->knocked());
    EXPECT_LT(distance(plate->transform().position(), stood), 0.05f);
    EXPECT_LT(Quat::angle(plate->transform().rotation(), Quat::identity()), 1.0f);
}

}  // namespace
