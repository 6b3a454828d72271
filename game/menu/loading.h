// loading: a timed loading screen — resets the time scale, waits `nexttime` seconds of game
// clock and loads the scene its scene data names.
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
