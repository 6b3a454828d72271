// Small companions of the targets: a text or effect left where a component wakes, the timer
// that ends a hit effect, and the red damage flash.
#pragma once
#include "platform/core/core.h"

// Leaves one copy of `textui` at its own place when it wakes.
class Die_mon : public platform::Component {
public:
    platform::TemplateRef textui;  // the text or effect to leave behind

    static void describe(platform::TypeBuilder<Die_mon>& t);
    void onStart() override;
};

// Removes its (particle effect) object once it has lived `particle_time` seconds of game clock.
class hit : public platform::Component {
public:
    float particle_time = 0;  // seconds the effect lives; 0 ends it on its first frame
    float time_ExpTime = 0;   // seconds lived so far

    static void describe(platform::TypeBuilder<hit>& t);
    void onStart() override;
    void onFrame() override;
};

// A debug button that flashes every renderer under `OB` red for 0.2 seconds.
class RGB_Damaged : public platform::Component {
public:
    platform::ObjectRef OB;  // the object whose renderers flash

    static void describe(platform::TypeBuilder<RGB_Damaged>& t);
    void onGui() override;
    // Starts the flash (also reachable by name).
    void startFlash();
    // The flash itself: red, 0.2 seconds, then grey.
    platform::Routine Damaged_RGB();
};
