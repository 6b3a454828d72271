// The game's clocks. The game clock runs at the time scale; the unscaled clock at real time.
// One frame's real time is capped so a stall does not throw the simulation forward.
//
// The time scale has one owner, this struct, and these are the only writers:
//   - the hunt controller holds it at 0 while the hunt is paused, cleared or over (holdTimeScale)
//     and lets go when play resumes or the hunt scene goes (releaseTimeScale);
//   - the cinematic camera eases it toward its slow-motion target every frame (setTimeScale);
//   - loading screens, the main menu and the hunt controller's creation, resume and exits
//     reset it to 1 (setTimeScale);
//   - an ad card on screen holds it at 0 while it is up and gives back the scale it found.
// Each holder holds and releases its own hold; the scale stays 0 while any hold lasts.
// A hold wins over every setTimeScale whatever order the scene lists its objects in: while it
// lasts the scale reads 0, and the engine applies it again when the next frame's clocks
// advance. Tests may write `timeScale` directly.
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

    // Who holds the scale at 0.
    enum Holder : std::uint8_t { kHunt = 1, kAdCard = 2 };

    // Sets the scale; while a hold lasts it stays 0.
    void setTimeScale(float scale) { timeScale = held_ ? 0 : scale; }
    // Holds the scale at 0 until `holder` releases it.
    void holdTimeScale(Holder holder = kHunt) {
        held_ |= holder;
        timeScale = 0;
    }
    // Ends `holder`'s hold; the scale stays as it is until the next setTimeScale.
    void releaseTimeScale(Holder holder = kHunt) { held_ &= static_cast<std::uint8_t>(~holder); }
    bool timeScaleHeld() const { return held_ != 0; }
    // The scale of the frame that starts: the hold applied once more (Engine::runFrame).
    void resolveTimeScale() {
        if (held_) timeScale = 0;
    }

private:
    std::uint8_t held_ = 0;
};

}  // namespace platform
