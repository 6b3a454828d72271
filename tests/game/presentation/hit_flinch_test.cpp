// A monster of the roster flinches when a hit leaves it alive, then walks on; frames without a
// hit leave its walk alone.
#include <gtest/gtest.h>

#include "game/presentation/presentation.h"
#include "game/quarry/quarry.h"
#include "platform/anim/anim.h"
#include "support/test_engine.h"

namespace {

TEST(HitFlinch, AHitThatLeavesTheMonsterAliveFlinchesItAndItWalksOn) {
    auto engine = testing_support::makeEngine();
    platform::GameObject* orc = engine->instantiate(platform::TemplateRef{"Quarry/Orc"});
    ASSERT_NE(orc, nullptr);
    auto* animation = orc->getComponent<platform::Animation>();
    auto* status = orc->getComponent<Status>();
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(status, nullptr);
    testing_support::runGameSeconds(*engine, 0.5);
    EXPECT_TRUE(animation->isPlaying("Walk"));
    EXPECT_FALSE(animation->isPlaying("Flinch")) << "no hit, no flinch";

    status->ApplyDamage(100, platform::Vec3{0, 0, -100});
    engine->runFrames(2);
    EXPECT_TRUE(animation->isPlaying("Flinch"));

    // A second hit halfway through starts the flinch over.
    testing_support::runGameSeconds(*engine, 0.15);
    status->ApplyDamage(100, platform::Vec3{0, 0, -100});
    engine->runFrames(2);
    ASSERT_TRUE(animation->isPlaying("Flinch"));
    EXPECT_LT(animation->state("Flinch")->time, 0.1f);

    testing_support::runGameSeconds(*engine, 0.6);
    EXPECT_FALSE(animation->isPlaying("Flinch"));
    EXPECT_TRUE(animation->isPlaying("Walk"));
}

}  // namespace
