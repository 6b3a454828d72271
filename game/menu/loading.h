// loading, loading_sur: the timed loading screens — each resets the time scale, waits
// `nexttime` seconds of game clock and then leads on: `loading` to the scene its scene data
// names, `loading_sur` to the survival map the player chose (preference "SM").
#pragma once
#include <string>

#include "platform/core/core.h"

class loading : public platform::Component {
public:
    float nexttime = 0;     // how long the screen waits
    std::string nextscene;  // the scene it leads to

    static void describe(platform::TypeBuilder<loading>& t) {
        t.field("nexttime", &loading::nexttime).field("nextscene", &loading::nextscene);
    }

    void onStart() override;
    void onFrame() override;

private:
    float streamtime = 0;  // seconds elapsed
};

// The survival loading screen: once its time is up, every frame it asks "SM" which of the
// three survival hunts to load. `nextscene` is carried as scene data but never followed.
class loading_sur : public platform::Component {
public:
    float nexttime = 0;     // how long the screen waits
    std::string nextscene;  // kept for the scene data; the map choice decides the target

    static void describe(platform::TypeBuilder<loading_sur>& t) {
        t.field("nexttime", &loading_sur::nexttime).field("nextscene", &loading_sur::nextscene);
        t.message("ToSurvival", &loading_sur::ToSurvival);
    }

    void onStart() override;
    void onFrame() override;
    // Loads "game_survival", "SM2" or "SM3" for map 0, 1 or 2; any other number loads nothing.
    void ToSurvival(int S_Num);

private:
    float streamtime = 0;  // seconds elapsed
};
