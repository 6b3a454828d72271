// Particle effects simulate in the frame update with no screen: bursts, rate, lifetime,
// gravity, colour over life and the end of emission.
#include <gtest/gtest.h>

#include "platform/render/render.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

struct ParticleFixture : ::testing::Test {
    void SetUp() override {
        engine = testing_support::makeEngine();
        GameObject* o = engine->createObject("Muzzle");
        o->transform().localPosition = {1, 2, 3};
        fx = o->addComponent<ParticleSystem>();
    }
    std::unique_ptr<Engine> engine;
    ParticleSystem* fx = nullptr;
};

TEST_F(ParticleFixture, BurstThenRateUntilTheDurationEndsThenTheyDie) {
    fx->burst = 12;
    fx->rate = 60;  // one a frame at 60 frames a second
    fx->duration = 0.5f;
    fx->lifetime = 1.0f;
    engine->runFrames(1);  // start: the burst, then the first frame's share
    EXPECT_EQ(fx->particles().size(), 13u);
    engine->runFrames(9);
    EXPECT_EQ(fx->particles().size(), 22u);
    engine->runFrames(40);  // emission stops at half a second
    EXPECT_FALSE(fx->isEmitting());
    std::size_t most = fx->particles().size();
    EXPECT_LE(most, 12u + 31u);
    engine->runFrames(70);  // everything is older than its lifetime
    EXPECT_TRUE(fx->particles().empty());
}

TEST_F(ParticleFixture, ParticlesLeaveAlongForwardAndFallWithGravity) {
    fx->rate = 0;
    fx->burst = 20;
    fx->spread = 0;
    fx->speed = 2;
    fx->gravity = 1;
    engine->runFrames(1);
    ASSERT_EQ(fx->particles().size(), 20u);
    fx->simulate(0.5f);
    for (const Particle& p : fx->particles()) {
        EXPECT_GT(p.position.z, 3.5f);       // forward of the muzzle
        EXPECT_LT(p.velocity.y, -4.0f);      // half a second of falling
        EXPECT_NEAR(p.position.x, 1, 1e-4f); // no spread
    }
}

TEST_F(ParticleFixture, ColourAndSizeFollowTheParticlesAge) {
    fx->startColor = {1, 0, 0, 1};
    fx->endColor = {0, 0, 1, 0};
    fx->size = 1;
    fx->endSize = 3;
    Particle p;
    p.lifetime = 2;
    struct Case { float age; Color c; float size; };
    for (Case c : {Case{0, {1, 0, 0, 1}, 1}, Case{1, {0.5f, 0, 0.5f, 0.5f}, 2}, Case{5, {0, 0, 1, 0}, 3}}) {
        p.age = c.age;
        EXPECT_EQ(fx->colorOf(p), c.c);
        EXPECT_FLOAT_EQ(fx->sizeOf(p), c.size);
    }
}

TEST_F(ParticleFixture, TheCapHoldsAndPlayingAgainFiresTheBurst) {
    fx->rate = 1000;
    fx->maxParticles = 30;
    fx->burst = 10;
    engine->runFrames(10);
    EXPECT_EQ(fx->particles().size(), 30u);
    fx->stop();
    fx->maxParticles = 100;
    fx->simulate(0.01f);
    EXPECT_EQ(fx->particles().size(), 30u);
    engine->sendMessage(fx->gameObject(), "Play");
    EXPECT_EQ(fx->particles().size(), 40u);
}

}  // namespace
