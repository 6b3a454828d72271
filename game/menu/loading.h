// loading: a timed loading screen — resets the time scale, waits `nexttime` seconds of game
// clock and loads the scene its scene data names. LoadingBar fills a progress bar over the wait
// of any LoadingTimer (the survival loading screen's timer is one too).
#pragma once
#include <string>

#include "platform/core/core.h"
#include "platform/ui/widgets.h"

// What a loading screen's bar asks of its timer.
class LoadingTimer : public platform::Component {
public:
    // How much of the wait has passed, 0..1.
    virtual float progress() const = 0;
};

class loading : public LoadingTimer {
public:
    float nexttime = 0;     // how long the screen waits
    std::string nextscene;  // the scene it leads to

    static void describe(platform::TypeBuilder<loading>& t) {
        t.field("nexttime", &loading::nexttime).field("nextscene", &loading::nextscene);
    }

    void onStart() override;
    // Loads once the wait is over (elapsed equal to `nexttime` is over); a target that is not
    // in the build, or none, lands the player on the main menu.
    void onFrame() override;
    float progress() const override;

private:
    float streamtime = 0;  // seconds elapsed
};

// Shows a loading screen's progress on a bar.
class LoadingBar : public platform::Component {
public:
    platform::Ref<LoadingTimer> timer;       // the screen's timer
    platform::Ref<platform::Slider> bar;     // the bar it fills

    static void describe(platform::TypeBuilder<LoadingBar>& t) {
        t.field("timer", &LoadingBar::timer).field("bar", &LoadingBar::bar);
    }
    void onLateFrame() override;
};
