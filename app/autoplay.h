// The autoplay bot (--autoplay), for soak runs, benchmarks and demos. It plays as a player
// does, only through Input: a finger dragged over the right half of the screen turns toward
// the nearest living "Enemy" (the nearest living target when no monster is out), taps on the
// HUD's buttons raise the scope and fire, Left Shift holds the breath, and when a hunt ends a
// tap on the form's restart button starts it again. It reads the world to decide, never to act.
// It draws nothing at random, so a headless run with --seed repeats exactly.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/core/core.h"
#include "platform/input/input.h"

class AutoplayBot : public platform::EngineSystem {
public:
    AutoplayBot(platform::Engine& engine, platform::Input& input);
    // Looks at the last frame's world and queues this frame's input.
    void beginFrame() override;

    static constexpr std::int64_t kAimFinger = 801, kTapFinger = 802;  // never a real finger's id

private:
    void play();
    void leaveEndedHunt();
    platform::GameObject* pickTarget(platform::Vec3 eye) const;
    // Queues a tap on the active button that sends `method`; false when there is none.
    bool tapButton(const std::string& method);
    struct Sight {
        platform::Vec2 error;  // yaw and pitch to turn, degrees
        float off = 0;         // the whole error, degrees
        float range = 0;       // metres to the aim point
    };
    Sight sight(const platform::Transform& eye, platform::GameObject& target);
    bool lineClear(const platform::Transform& eye, platform::GameObject& target, float range) const;
    platform::Vec3 leadFor(platform::GameObject& target);
    void aim(platform::Vec2 errorDegrees, float sensitivity);
    void liftAimFinger();
    void holdBreath(bool hold);

    platform::Engine& engine_;
    platform::Input& input_;
    std::deque<std::function<void()>> steps_;  // one per frame, ahead of any new decision
    bool aimDown_ = false;
    platform::Vec2 aimAt_{};
    bool breathHeld_ = false;
    platform::ObjectRef lastTarget_;
    platform::Vec3 lastPosition_{};
    double waitUntil_ = 0;  // unscaled clock: nothing new is decided before it
};

// Installs the bot after the other systems.
void installAutoplay(platform::Engine& engine);
