// The pace of the game's per-frame rules, whatever the frame rate.
// Several rules were tuned as steps taken once a frame at 60 frames a second: a tenth of the
// way to the zoom, a tenth of the recoil back, half the way to the slow-motion time scale,
// a degree count turned, a number of frames waited. Counted in those tuning frames, a frame of
// any length gives the result 60 frames a second give over the same time: a step per frame is
// taken per tuning frame, and a share of the way per frame compounds over the tuning frames the
// frame lasts (a share f becomes 1 - (1 - f)^frames). A frame of exactly kFrame is one tuning
// frame, so at 60 frames a second every rule takes the very step it always took.
// Frames come whatever the time scale, so a rule taken once a frame counts its tuning frames on
// the unscaled clock; where it also multiplies by the frame time, that factor becomes the game
// time of one tuning frame (gameFrame). A pause and slow motion then act on every rule as they
// did at 60 frames a second.
#pragma once
#include <cmath>

#include "platform/core/time.h"

namespace pace {

// The frame the per-frame rules were tuned at, seconds.
inline constexpr float kFrame = 1.0f / 60.0f;

// `seconds` counted in tuning frames.
inline float frames(float seconds) { return seconds / kFrame; }

// The share of the way covered in `seconds` by an approach that covers `perFrame` of what is
// left each tuning frame (`perFrame` from 0 to 1). Worked in double, so one tuning frame gives
// back `perFrame` itself, to the bit.
inline float share(float perFrame, float seconds) {
    return static_cast<float>(1 - std::pow(1 - static_cast<double>(perFrame), static_cast<double>(frames(seconds))));
}

// `current` moved toward `target` in `seconds` by an approach that covers a `divisor`-th of
// what is left each tuning frame. One tuning frame divides as the per-frame rule always did:
// multiplying by the share would round differently, and a run at 60 frames a second would no
// longer repeat the figures it always gave.
inline float approach(float current, float target, float divisor, float seconds) {
    if (frames(seconds) == 1) return current + (target - current) / divisor;
    return current + (target - current) * share(1 / divisor, seconds);
}

// The game time one tuning frame holds at the time scale of the frame `clock` is in (0 in a
// frame of no real time): what a rule tuned as "so much times the frame time" at 60 frames a
// second takes per tuning frame. Read from the frame's own times, not the time scale, which
// the cinematic camera may change in the middle of the frame.
inline float gameFrame(const platform::GameTime& clock) {
    return clock.unscaledDeltaTime > 0 ? clock.deltaTime / frames(clock.unscaledDeltaTime) : 0;
}

}  // namespace pace
