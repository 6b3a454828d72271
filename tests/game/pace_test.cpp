// The pace of the per-frame rules: a frame of 1/60 s takes the very step the rules always
// took, to the bit, and frames of any length compound to the same result over the same time.
#include <gtest/gtest.h>

#include "game/pace.h"

namespace {

constexpr float kSixtieth = 1.0f / 60;

TEST(Pace, ATuningFrameTakesTheOldStepToTheBit) {
    EXPECT_EQ(pace::frames(kSixtieth), 1.0f);
    for (float perFrame : {0.5f, 0.35f, 0.1f, 0.05f}) EXPECT_EQ(pace::share(perFrame, kSixtieth), perFrame) << perFrame;
    for (float from : {60.0f, 37.3f, -4.1f, 20.0f}) {
        EXPECT_EQ(pace::approach(from, 20, 10, kSixtieth), from + (20 - from) / 10) << from;
        EXPECT_EQ(pace::approach(from, 0, 20, kSixtieth), from + (0 - from) / 20) << from;
    }
    platform::GameTime clock;
    clock.unscaledDeltaTime = kSixtieth;
    clock.deltaTime = kSixtieth * 0.3f;
    EXPECT_EQ(pace::gameFrame(clock), clock.deltaTime) << "a tuning frame's game time is the frame's own";
}

TEST(Pace, FramesOfAnyLengthCompoundToTheSameApproach) {
    float stepwise = 60;
    for (int i = 0; i < 4; ++i) stepwise = pace::approach(stepwise, 20, 10, kSixtieth);
    EXPECT_NEAR(pace::approach(60, 20, 10, 4 * kSixtieth), stepwise, 1e-4) << "one frame of 1/15 s";
    float fine = 60;
    for (int i = 0; i < 144; ++i) fine = pace::approach(fine, 20, 10, 1.0f / 144);
    float coarse = 60;
    for (int i = 0; i < 60; ++i) coarse = pace::approach(coarse, 20, 10, kSixtieth);
    EXPECT_NEAR(fine, coarse, 1e-3) << "a second of 144 frames";
    EXPECT_NEAR(pace::share(0.5f, 2 * kSixtieth), 0.75f, 1e-6);
    EXPECT_EQ(pace::share(1.0f, 1.0f / 144), 1.0f) << "a full step stays full";

    platform::GameTime clock;
    clock.unscaledDeltaTime = 1.0f / 15;
    clock.deltaTime = clock.unscaledDeltaTime * 0.5f;
    EXPECT_NEAR(pace::gameFrame(clock), 0.5f / 60, 1e-7) << "a quarter of a long frame's game time";
    clock.unscaledDeltaTime = clock.deltaTime = 0;
    EXPECT_EQ(pace::gameFrame(clock), 0.0f);
}

}  // namespace
