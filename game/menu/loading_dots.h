// LoadingDots: a ring of dots that says "working on it": the lit dot goes round once every
// `period` seconds of real time (a wait shows it whatever the time scale), the ones behind it
// fading, so a screen can say it waits without code of its own.
#pragma once
#include <vector>

#include "platform/core/core.h"
#include "platform/ui/widgets.h"

class LoadingDots : public platform::Component {
public:
    std::vector<platform::Ref<platform::Sprite>> dots;  // in the order the light goes round
    float period = 1;                                   // seconds for one turn
    platform::Color lit = platform::Color::white();
    platform::Color dim{1, 1, 1, 0.2f};

    static void describe(platform::TypeBuilder<LoadingDots>& t);
    void onFrame() override;
    // The colour of dot `i` of `count` when the turn is `phase` (0..1) round.
    platform::Color dotColour(int i, int count, double phase) const;
};
