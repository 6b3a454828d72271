// The game's clocks. The game clock runs at the time scale; the unscaled clock at real time.
// One frame's real time is capped so a stall does not throw the simulation forward.
#pragma once
#include <cstdint>

namespace platform {

struct GameTime {
    double time = 0;              // game clock, seconds (scaled)
    double unscaledTime = 0;      // real seconds since start
    float deltaTime = 0;          // this frame's game time (real frame time x time scale)
    float unscaledDeltaTime = 0;  // this frame's real time, capped
    float fixedDeltaTime = 0.02f; // physics step; the cinematic camera shortens it in slow motion
    float timeScale = 1;          // 0 stops every game-clock timer and the physics steps
    float maximumDeltaTime = 1.0f / 3.0f;  // cap on one frame's real time
    std::int64_t frameCount = 0;  // frames begun so far
    bool inFixedStep = false;     // true while the fixed-step call point runs
};

}  // namespace platform
