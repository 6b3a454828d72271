// The ad card as a player closes it: a finger on its close button.
#pragma once
#include <gtest/gtest.h>

#include "platform/ads/ads.h"
#include "platform/input/input.h"

namespace testing_support {

// Taps the card's close button with a finger and runs the frames the tap takes; fails when the
// card shows no close button (none up, or its countdown still running).
inline ::testing::AssertionResult tapAdClose(platform::Engine& engine) {
    auto* ads = engine.findSystem<platform::AdSystem>();
    auto* input = engine.findSystem<platform::Input>();
    std::optional<platform::Rect> close = ads ? ads->closeButton() : std::nullopt;
    if (!close || !input) return ::testing::AssertionFailure() << "no ad card with a close button is up";
    // Touches come in the lower-left coordinates of the screen.
    platform::Vec2 at{close->center().x, static_cast<float>(input->screenHeight()) - close->center().y};
    input->injectTouch(5, platform::TouchPhase::Began, at);
    engine.runFrames(1);
    input->injectTouch(5, platform::TouchPhase::Ended, at);
    engine.runFrames(2);
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
