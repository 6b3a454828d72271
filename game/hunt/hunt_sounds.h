// HuntSounds: makes the two end-of-hunt sounds and the kill's chime in code and puts them in the
// audio library under "hunt/gameover", "hunt/clear" and "hunt/kill", so a hunt scene can name
// them in its data.
#pragma once
#include "platform/audio/audio.h"
#include "platform/core/core.h"

class HuntSounds : public platform::Component {
public:
    static constexpr const char* kGameOver = "hunt/gameover";
    static constexpr const char* kClear = "hunt/clear";
    static constexpr const char* kKill = "hunt/kill";

    static void describe(platform::TypeBuilder<HuntSounds>&) {}

    // A falling minor phrase over a low drone: the hunt is lost.
    static platform::ClipHandle makeGameOver();
    // A rising major arpeggio with a bright bell on top: the stage is cleared.
    static platform::ClipHandle makeClear();

    // Two quick bright notes, a fifth apart: a kill, unlike the thud of any hit.
    static platform::ClipHandle makeKill();

    // Adds the sounds to the engine's audio library (nothing to do without one).
    void onCreate() override;
};
