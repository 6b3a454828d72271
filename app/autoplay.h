// The autoplay bot (--autoplay), for soak runs, benchmarks and demos. It plays as a player
// does, only through Input: a finger dragged over the right half of the screen turns toward
// the nearest living "Enemy" (the nearest living target when no monster is out), taps on the
// HUD's buttons raise the scope and fire, Left Shift holds the breath, and when a hunt ends it
// taps a button of the form; an ad card is closed by its close button. From the first screen it goes through the menus by their
// buttons too, in turns: the campaign (the highest unlocked stage, the next stage after a
// clear, the same one again after a loss) for a few hunts, back to the main menu, survival
// on the next map (again after a loss, once), back to the main menu, and so on. A screen it
// does not know (the start scene, the logo, a loading screen, any other) it waits through.
// It reads the world to decide, never to act. It draws nothing at random, so a headless run
// with --seed repeats exactly; its aim takes the same pace in time at any --frame-rate.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/core.h"
#include "platform/input/input.h"

class AutoplayBot : public platform::EngineSystem {
public:
    AutoplayBot(platform::Engine& engine, platform::Input& input);
    // Looks at the last frame's world and queues this frame's input.
    void beginFrame() override;

    static constexpr std::int64_t kAimFinger = 801, kTapFinger = 802;  // never a real finger's id
    static constexpr int kMissionHuntsPerTurn = 3;   // mission hunts before the bot goes to survival
    static constexpr int kSurvivalHuntsPerTurn = 2;  // survival hunts (a first and its restart)

private:
    enum class Turn { Campaign, Survival };
    void play();
    void leaveEndedHunt();
    // One step on a menu screen; false when the screen is none the bot knows.
    bool onMenu();
    void chooseStage();
    void chooseMap();
    platform::GameObject* pickTarget(platform::Vec3 eye) const;
    // Queues a tap on the active button that sends `method` (with `num`, when given); false
    // when there is none.
    bool tapButton(const std::string& method, std::optional<int> num = std::nullopt);
    // Queues a tap on the active button that loads `scene`; false when there is none.
    bool tapSceneButton(const std::string& scene);
    bool tapVisual(platform::Component* button);
    void waitFor(double seconds);
    // True while an ad card is up (its close button is tapped once it shows one).
    bool closeAdCard();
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
    std::string scene_;     // the scene of the last decision
    Turn turn_ = Turn::Campaign;
    int huntsThisTurn_ = 0;  // hunts ended in this turn
    bool cardRead_ = false;  // the ended hunt's results card has been looked at
    int survivalMap_ = 0;    // the map of the next survival turn
};

// Installs the bot after the other systems.
void installAutoplay(platform::Engine& engine);
