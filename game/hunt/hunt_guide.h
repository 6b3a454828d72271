// HuntGuide: the first hunt's four steps, look, scope, hold the breath, fire, one panel at a
// time, each shown until the player has done it, then the next. It runs in a hunt where the
// player's settings say it is due (settings::huntGuideDue: no stage ever cleared, or asked for
// again in the options), stays out of the way while the hunt is paused or over, and tells the
// settings once the last step is done so the next hunt starts without it.
#pragma once
#include <vector>

#include "platform/core/core.h"

class HuntGuide : public platform::Component {
public:
    enum Step { kLook = 0, kScope = 1, kBreath = 2, kFire = 3, kSteps = 4 };

    std::vector<platform::ObjectRef> steps;  // one panel per step, in the order above
    platform::ObjectRef rifle;               // carries the Gun: the scope is up, the shot spent
    platform::ObjectRef look;                // carries the MouseLooking: the view turned, the breath held
    float lookDegrees = 12;                  // the view turns this far (yaw and pitch summed) to count as looking

    static void describe(platform::TypeBuilder<HuntGuide>& t);
    void onStart() override;
    void onFrame() override;

    // The step on show, or -1 when the guide is not running (not due, or finished).
    int step() const { return step_; }

private:
    bool stepDone() const;
    // Moves to `step` (kSteps ends the guide): remembers where the player starts it from.
    void begin(int step);
    // Shows the current step's panel alone, none while the hunt is not being played.
    void showPanels(bool playing);

    int step_ = -1;
    float yawFrom_ = 0, pitchFrom_ = 0;
    int ammoFrom_ = 0;
};
