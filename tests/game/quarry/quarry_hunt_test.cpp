// The fixture hunt played headless from the start scene, so the record is real: monsters walk
// in and end it at the dead line or on the player, pickups drop and refill, the player jumps.
#include <gtest/gtest.h>

#include "game/hunt/hunt.h"
#include "game/quarry/quarry.h"
#include "game/save/save.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "support/hunt_driver.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

// Writes down the player's height at every physics step, after the jump has moved it.
class StepProbe : public Component {
public:
    std::vector<float> heights;
    static void describe(TypeBuilder<StepProbe>&) {}
    void onFixedStep() override { heights.push_back(transform().position().y); }
};

class QuarryHuntTest : public ::testing::Test, protected testing_support::GameStart {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.assetDir = testing_support::testData("game/quarry").parent_path() / "hunt_data";
        o.audio = true;
        ASSERT_NO_FATAL_FAILURE(start(o, [](Engine& e) { e.registry().add<StepProbe>("StepProbe"); }));
        ASSERT_TRUE(engine->loadSceneNow("quarry_hunt").ok());
        player = engine->world().find("Player");
    }
    template <class F>
    bool runUntil(F done, int limit = 60 * 60) {
        return GameStart::runUntil(done, limit);
    }
    GameObject* firstWalker() {
        for (GameObject* root : engine->world().roots())
            if (root->name == "Walker" && !root->isBeingRemoved()) return root;
        return nullptr;
    }
    int pickups() { return testing_support::liveRootsNamed(*engine, "Pickup"); }

    GameObject* player = nullptr;
};

// A kill's gold is banked once when the first monster reaches the dead line.
TEST_F(QuarryHuntTest, AMonsterAtTheDeadLineEndsTheHuntAndBanksItsGoldOnce) {
    const int before = testing_support::storedGold(*data);
    ASSERT_TRUE(runUntil([&] { return firstWalker() != nullptr; }));
    firstWalker()->getComponent<::Status>()->ApplyDamage(100, {});  // as a body hit would
    ASSERT_EQ(Game::counters(*engine).gold, 25);
    ASSERT_TRUE(runUntil([this] { return Game::counters(*engine).game_state == Game::kGameOver; })) << "no monster reached the line";
    EXPECT_TRUE(engine->log().contains("gameover"));
    engine->runFrames(2);
    EXPECT_EQ(engine->time().timeScale(), 0);
    Vec3 held = firstWalker()->transform().position();
    EXPECT_GT(held.z, 12) << "stopped at the line, on the monsters' side";
    engine->runFrames(120);
    EXPECT_EQ(firstWalker()->transform().position(), held) << "the hunt is over: nothing walks";
    EXPECT_EQ(testing_support::storedGold(*data), before + 25);
}

TEST_F(QuarryHuntTest, AMonsterTouchingThePlayerEndsTheHunt) {
    engine->remove(*engine->world().find("DeadLine"));
    ASSERT_TRUE(runUntil([this] { return Game::counters(*engine).game_state == Game::kGameOver; })) << "no monster reached the player";
    EXPECT_FALSE(engine->log().contains("gameover")) << "not the dead line";
    EXPECT_LT(distance(firstWalker()->transform().position(), player->transform().position()), 3);
}

// Every 10 s of play a pickup drops at one of the three points; none while paused. The player
// walks onto one: +4 ammunition once, one sound, the pickup gone.
TEST_F(QuarryHuntTest, PickupsDropOnTheirRhythmAndRefillOnce) {
    engine->remove(*engine->world().find("Makers"));
    testing_support::runGameSeconds(*engine, 9.9);
    EXPECT_EQ(pickups(), 0);
    testing_support::runGameSeconds(*engine, 0.2);
    ASSERT_EQ(pickups(), 1);
    GameObject* pickup = engine->world().find("Pickup");
    Vec3 at = pickup->transform().position();
    bool onAPoint = false;
    for (const char* d : {"Items/D0", "Items/D1", "Items/D2"}) onAPoint |= engine->world().find(d)->transform().position() == at;
    EXPECT_TRUE(onAPoint);

    Game::counters(*engine).game_state = Game::kPaused;
    engine->runFrames(60 * 15);
    EXPECT_EQ(pickups(), 1) << "the item maker's clock holds in a pause";
    Game::counters(*engine).game_state = Game::kPlaying;
    engine->time().releaseTimeScale();
    engine->time().setTimeScale(1);

    Game::counters(*engine).ammo = 0;
    auto* source = player->getComponent<AudioSource>();
    const int sounds = source->oneShotCount();
    auto* mover = player->getComponent<CharacterMover>();
    Vec3 to = at - player->transform().position();
    mover->move({to.x, 0, to.z});
    engine->runFrames(3);
    EXPECT_EQ(Game::counters(*engine).ammo, 4);
    EXPECT_EQ(source->oneShotCount(), sounds + 1);
    EXPECT_EQ(pickups(), 0);
    engine->runFrames(30);
    EXPECT_EQ(Game::counters(*engine).ammo, 4);
}

// jump_height 0.25 over steps of 0.015625 s: rises of 0.234375, 0.21875, ... 0.015625, 0, then it ends.
TEST_F(QuarryHuntTest, AJumpRisesOneStepTimeLessEachStep) {
    engine->remove(*engine->world().find("Makers"));
    engine->time().fixedDeltaTime = 0.015625f;
    auto* mover = player->getComponent<CharacterMover>();
    auto* jump = player->getComponent<Jump_Player>();
    mover->move({0, 3, 0});
    ASSERT_FALSE(mover->isGrounded());
    jump->Jump();
    EXPECT_FALSE(jump->isJumping()) << "only a mover on the ground jumps";
    ASSERT_TRUE(runUntil([&] { return mover->isGrounded(); }, 240));
    mover->setUseGravity(false);  // so the steps show alone
    auto* probe = player->addComponent<StepProbe>();
    jump->Jump();
    ASSERT_TRUE(jump->isJumping());
    ASSERT_TRUE(runUntil([&] { return probe->heights.size() >= 18; }, 60));
    for (int i = 0; i < 16; ++i) {
        float before = i == 0 ? probe->heights[0] - (0.25f - 0.015625f) : probe->heights[i - 1];
        EXPECT_NEAR(probe->heights[i] - before, 0.25f - 0.015625f * (i + 1), 1e-4) << "step " << i + 1;
    }
    EXPECT_FALSE(jump->isJumping()) << "ended at the 17th step";
    EXPECT_NEAR(probe->heights[17], probe->heights[15], 1e-5);
}

// lookatplayer turns once, when first activated; without a "Player" it says so and stays put.
TEST_F(QuarryHuntTest, LookAtPlayerTurnsOnceTowardThePlayer) {
    GameObject* sign = engine->createObject("Sign");
    sign->transform().setPosition({10, 0.05f, 10});
    sign->addComponent<lookatplayer>();
    engine->runFrames(1);
    Vec3 toPlayer = (player->transform().position() - sign->transform().position()).normalized();
    EXPECT_GT(dot(sign->transform().forward(), toPlayer), 0.9999f);
    player->transform().setPosition({-20, 0.05f, 0});
    engine->runFrames(5);
    EXPECT_GT(dot(sign->transform().forward(), toPlayer), 0.9999f) << "only once";

    player->name = "Someone";
    engine->createObject("Lost")->addComponent<lookatplayer>();
    engine->runFrames(1);
    EXPECT_TRUE(engine->log().contains("lookatplayer on 'Lost' finds no scene object named \"Player\""));
}

}  // namespace
