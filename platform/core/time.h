// The game's clocks. The game clock runs at the time scale; the unscaled clock at real time.
// One frame's real time is capped so a stall does not throw the simulation forward.
//
// The time scale has one owner, this struct, and these are the only writers:
//   - the hunt controller holds it at 0 while the hunt is paused, cleared or over (holdTimeScale)
//     and lets go when play resumes or the hunt scene goes (releaseTimeScale);
//   - an ad card holds it at 0 while it is on screen (holdTimeScale with kAdCard);
//   - the cinematic camera eases it toward its slow-motion target every frame (setTimeScale);
//   - loading screens, the main menu and the hunt controller's creation, resume and exits
//     reset it to 1 (setTimeScale).
// The scale asked for and the holds are kept apart: the scale in force is 0 while any hold
// lasts and otherwise the one last asked for. So a hold wins over every setTimeScale whatever
// order the scene lists its objects in, a setTimeScale made under a hold (a loading screen
// under an ad card) is not lost, and ending the last hold gives back what the owners last
// asked for; no holder saves and restores a value of its own. Tests set it through
// setTimeScale too.
#pragma once
#include <cstdint>

namespace platform {

struct GameTime {
    double time = 0;              // game clock, seconds (scaled)
    double unscaledTime = 0;      // real seconds since start
    float deltaTime = 0;          // this frame's game time (real frame time x time scale)
    float unscaledDeltaTime = 0;  // this frame's real time, capped
    float fixedDeltaTime = 0.02f; // physics step; the cinematic camera shortens it in slow motion
    float maximumDeltaTime = 1.0f / 3.0f;  // cap on one frame's real time
    std::int64_t frameCount = 0;  // frames begun so far
    bool inFixedStep = false;     // true while the fixed-step call point runs

    // Who holds the scale at 0.
    enum Holder : std::uint8_t { kHunt = 1, kAdCard = 2 };

    // The scale in force: 0 while any hold lasts (every game-clock timer and the physics steps
    // stop), otherwise the one last asked for.
    float timeScale() const { return held_ ? 0.0f : asked_; }
    // Asks for `scale`; under a hold it waits and is in force once the last hold ends.
    void setTimeScale(float scale) { asked_ = scale; }
    // Holds the scale at 0 until `holder` releases it.
    void holdTimeScale(Holder holder = kHunt) { held_ |= holder; }
    // Ends `holder`'s hold (no hold of its own is no error).
    void releaseTimeScale(Holder holder = kHunt) { held_ &= static_cast<std::uint8_t>(~holder); }
    // Whether any holder holds the scale at 0.
    bool timeScaleHeld() const { return held_ != 0; }
    // Whether `holder` holds it (for reports of a stopped clock).
    bool heldBy(Holder holder) const { return (held_ & holder) != 0; }
    // The scale last asked for, in force once no hold lasts.
    float askedTimeScale() const { return asked_; }

private:
    float asked_ = 1;         // the scale last asked for
    std::uint8_t held_ = 0;   // the holders holding it, one bit each
};

}  // namespace platform
