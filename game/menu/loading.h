// loading, loading_sur: the timed loading screens — each resets the time scale, waits
// `nexttime` seconds of game clock and then leads on: `loading` to the scene its scene data
// names, `loading_sur` to the survival map the player chose (preference "SM"). LoadingBar
// fills a progress bar over the wait of either (both are LoadingTimers).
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

// The survival loading screen: once its time is up, every frame it asks "SM" which of the
// three survival hunts to load. `nextscene` is carried as scene data but never followed.
class loading_sur : public LoadingTimer {
public:
    float nexttime = 0;     // how long the screen waits
    std::string nextscene;  // kept for the scene data; the map choice decides the target

    static void describe(platform::TypeBuilder<loading_sur>& t) {
        t.field("nexttime", &loading_sur::nexttime).field("nextscene", &loading_sur::nextscene);
        t.message("ToSurvival", &loading_sur::ToSurvival);
    }

    void onStart() override;
    void onFrame() override;
    float progress() const override;
    // Loads "game_survival", "SM2" or "SM3" for map 0, 1 or 2; any other number is logged once
    // and lands the player on the main menu.
    void ToSurvival(int S_Num);

private:
    float streamtime = 0;  // seconds elapsed
};
