// The autoplay bot (--autoplay), for soak runs, benchmarks and demos. It plays as a player
// does, only through Input: a finger dragged over the right half of the screen turns toward
// the nearest living "Enemy" (the nearest living target when no monster is out), taps on the
// HUD's buttons raise the scope and fire, Left Shift holds the breath, and when a hunt ends it
// taps a button of the form; an ad card is closed by its close button (a rewarded video is
// watched to its end every other time, and closed a few seconds in the others). Out of
// ammunition it walks to a pickup. From the first screen it goes through the menus by their
// buttons too, in turns: a round of the armory (in the gold shop it takes a pack and opens the
// free-gold video; on the weapon screen it buys the first rifle the gold reaches, else
// upgrades the chosen one, and leaves on it; on the character screen it buys the first skin
// the gold reaches; in the options it changes one setting), back to the main menu, the
// campaign (the highest unlocked stage, the next stage after a clear, the same one again
// after a loss) for a few hunts, back to the main menu, survival on the next map (left from
// the pause form after its kills, then once more), and the armory again. A screen it does not
// know (the start scene, the logo, a loading screen, any other) it waits through. It reads
// the world to decide, never to act. It draws nothing at random, so a headless run with
// --seed repeats exactly; its aim takes the same pace in time at any --frame-rate.
// Each hunt played is one log line (its number, how it went, where, kills, gold, frames); a
// soak run also gives each one's processor time a frame and the resident memory. Its watchdog
// (autoplay_watchdog.h) reports a screen that nothing it presses can leave, and ends the run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "app/autoplay_watchdog.h"
#include "platform/core/core.h"
#include "platform/input/input.h"

class Gun;
class Main_Script;
class weapon_script;
class char_Script;
class shop_script;
struct GameData;
struct HuntCounters;

struct AutoplayOptions {
    std::optional<long long> hunts;  // end the run once this many hunts have ended
    bool measure = false;            // each hunt's line also gives its frame time and resident memory
};

class AutoplayBot : public platform::EngineSystem {
public:
    AutoplayBot(platform::Engine& engine, platform::Input& input, AutoplayOptions options = {});
    // Looks at the last frame's world and queues this frame's input.
    void beginFrame() override;
    // Hunts that have ended so far.
    long long huntsPlayed() const { return huntsPlayed_; }

    static constexpr std::int64_t kAimFinger = 801, kTapFinger = 802;  // never a real finger's id
    static constexpr int kMissionHuntsPerTurn = 3;   // mission hunts before the bot goes to survival
    static constexpr int kSurvivalHuntsPerTurn = 2;  // survival hunts (a first and its restart)
    // Kills after which the bot leaves a survival hunt through the pause form (survival never
    // clears, and a good shot would hold the line for a quarter of an hour).
    static constexpr int kSurvivalKills = 12;

private:
    // Seconds of the unscaled clock the bot waits after a press before it decides again.
    static constexpr double kAfterShot = 0.4, kAfterTap = 0.25, kAfterRestart = 2.0;
    // A new screen is looked at for a moment before its first button is pressed, as a player would.
    static constexpr double kOnNewScreen = 0.5, kAfterPage = 0.3;
    // Seconds of a rewarded video the bot sees before it closes one early.
    static constexpr double kCloseVideoAfter = 3;
    // Seconds out of ammunition without reaching a pickup before the bot gives the hunt up.
    static constexpr double kFetchFor = 12;
    // Seconds the bot waits, rifle lowered, for the monsters to reach the line in survival (a
    // little under the watchdog's patience, counted from the last kill).
    static constexpr double kHoldFire = 27;
    // Seconds with a target but no shot (no kill, no round spent) before the bot gives the hunt
    // up: every monster hidden by the ground, say. Under the watchdog's patience, which is for
    // screens the bot cannot leave.
    static constexpr double kNoShotFor = 25;
    // Targets, nearest first, whose line of sight the bot looks along each frame.
    static constexpr std::size_t kSightChecks = 8;
    // Presses of the free-gold video's button, two seconds apart, before the bot goes without.
    static constexpr int kVideoPresses = 5;

    enum class Turn { Campaign, Survival, Armory };
    // The armory round's errands, in order, one screen each.
    enum class Errand { Shop, Weapons, Skins, Options, Done };
    // What the bot has done on the screen in front of it; cleared when the scene changes.
    struct Screen {
        int opened = -1;          // the rifle or skin shown when the screen opened
        bool bought = false, browsed = false, upgraded = false, changed = false;
        int presses = 0;          // of the free-gold video's button
    };
    // What the bot has done in this round of the armory.
    struct Round {
        int number = 0;
        Errand errand = Errand::Shop;
        bool packTaken = false, videoSeen = false;
    };
    // The hunt on screen, as the bot counts it.
    struct Hunt {
        bool on = false, ended = false;
        bool mission = false;     // a mission stage (hunting_ammo)
        bool survival = false;    // a hunt of the survival turn, which never clears
        std::string where;        // its scene, and its stage in a mission
        bool endingSeen = false;  // the first frame of its end has been seen
        bool homeKnown = false;
        platform::Vec3 home{};    // where the player stood when the hunt began
        double fetchingSince = -1;  // unscaled clock when the ammunition ran out; -1 with some left
        double holdingSince = -1;   // unscaled clock when the rifle was lowered for the line
        bool leaving = false;       // the bot paused the hunt to leave it
        double shotSince = -1;      // unscaled clock of the last change of its kills or ammunition
        int kills = 0, ammo = 0;    // their figures then
        long long frames = 0;
        std::clock_t started = 0;  // the process's processor time when it began
    };

    void play();
    void leaveEndedHunt();
    void leavePause();
    void giveUp(const std::string& why);
    void endSurvival();
    // One step on a menu screen; false when the screen is none the bot knows.
    bool onMenu();
    void onMainMenu(Main_Script& menu);
    void runErrand(Main_Script& menu);
    void onWeaponScreen(weapon_script& screen);
    void onSkinScreen(char_Script& screen);
    // Taps the purchase question's YES when it is up; false when no question is.
    bool confirmPurchase();
    void onShop(shop_script& shop);
    void onFreeGold();
    void chooseStage();
    void chooseMap();
    platform::GameObject* pickTarget(platform::Vec3 eye) const;
    // Queues a tap on the active button that sends `method` (with `num`, when given); false
    // when there is none.
    bool tapButton(const std::string& method, std::optional<int> num = std::nullopt);
    // Queues a tap on the active button that loads `scene`; false when there is none.
    bool tapSceneButton(const std::string& scene);
    // Queues a tap on the first active component of type T that has a visual; false when none.
    template <class T> bool tapComponent();
    bool tapVisual(platform::Component* button);
    void tapAt(platform::Vec2 screenTopLeft);
    void waitFor(double seconds);
    // True while an ad card is up (its close button is tapped once it shows one and, for a
    // video, once it has played as long as this round wants).
    bool closeAdCard();
    const GameData* record() const;
    HuntCounters& counters() const;

    // Counts the hunt on screen and writes its line when it ends; true once the run is done.
    bool countHunt();
    // The line of the hunt just played, `how` it went ("cleared", "lost", "left").
    void reportHunt(const char* how);
    // Whether the run has played the hunts it was given.
    bool done() const;
    // Writes the stored record's gold, rifles and skins, and ends the run.
    void finish();

    struct Sight {
        platform::Vec2 error;  // yaw and pitch to turn, degrees
        float off = 0;         // the whole error, degrees
        float range = 0;       // metres to the aim point
    };
    Sight sight(const platform::Transform& eye, platform::GameObject& target);
    bool lineClear(const platform::Transform& eye, platform::GameObject& target, float range) const;
    bool inSight(platform::Vec3 eye, platform::GameObject& target) const;
    double noShotFor();
    platform::Vec3 leadFor(platform::GameObject& target);
    void aim(platform::Vec2 errorDegrees, float sensitivity);
    void liftAimFinger();
    void holdBreath(bool hold);
    void fetchAmmo(platform::GameObject& player, Gun& gun);
    void walk(platform::Vec2 way);
    void walkTo(const platform::Transform& body, platform::Vec3 place);

    platform::Engine& engine_;
    platform::Input& input_;
    AutoplayOptions options_;
    AutoplayWatchdog watchdog_;
    std::deque<std::function<void()>> steps_;  // one per frame, ahead of any new decision
    bool aimDown_ = false;
    platform::Vec2 aimAt_{};
    bool breathHeld_ = false;
    unsigned walkKeys_ = 0;  // the walking keys held, one bit each (W, S, D, A)
    platform::ObjectRef lastTarget_;
    platform::Vec3 lastPosition_{};
    double waitUntil_ = 0;  // unscaled clock: nothing new is decided before it
    std::string scene_;     // the scene of the last decision
    Turn turn_ = Turn::Armory;  // the turn the next visit to the main menu starts
    bool survivalTurn_ = false;  // the hunts on screen are the bot's survival turn's
    int huntsThisTurn_ = 0;  // hunts ended in this turn
    bool cardRead_ = false;  // the ended hunt's results card has been looked at
    int survivalMap_ = 0;    // the map of the next survival turn
    Screen screen_;
    Round round_;
    Hunt hunt_;
    long long huntsPlayed_ = 0;
    bool finished_ = false;
};

// Installs the bot after the other systems.
void installAutoplay(platform::Engine& engine, AutoplayOptions options = {});
