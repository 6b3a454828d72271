// The autoplay bot's watchdog: it notices a screen nothing the bot presses can leave. When the
// scene and the hunt (its state, kills, ammunition and gold) stay the same for kStuckAfter
// seconds of the unscaled clock, it writes to the log what the screen is: the scene, the time
// scale with the scale asked for and who holds it, the ad card over the game, the hunt's
// counters, and every object of the scene with its active flag and its components. The
// unscaled clock, because the screens it is for are those where the game clock stopped.
#pragma once
#include <string>

#include "platform/core/core.h"

// `v` with `decimals` digits after the point ("0.43"), as the bot's log lines give numbers.
std::string fixedDecimals(double v, int decimals);

class AutoplayWatchdog {
public:
    static constexpr double kStuckAfter = 30;  // seconds of the unscaled clock without a change

    explicit AutoplayWatchdog(platform::Engine& engine) : engine_(engine) {}
    // Looks at this frame; true once nothing has changed for kStuckAfter, the report written then.
    bool stuck();

private:
    // What the bot's presses change: the scene, and the hunt when there is one.
    struct Progress {
        std::string scene;
        bool hunt = false;
        int state = 0, kills = 0, ammo = 0, gold = 0;
        bool operator==(const Progress&) const = default;
    };
    Progress now() const;
    void report() const;
    void reportClock() const;
    void reportObject(const platform::GameObject& object, int depth) const;

    platform::Engine& engine_;
    Progress last_;
    double since_ = -1;  // unscaled time of the last change
    bool reported_ = false;
};
