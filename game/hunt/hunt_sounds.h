// HuntSounds: makes the two end-of-hunt sounds in code and puts them in the audio library
// under "hunt/gameover" and "hunt/clear", so a hunt scene can name them in its data.
#pragma once
#include "platform/audio/audio.h"
#include "platform/core/core.h"

class HuntSounds : public platform::Component {
public:
    static constexpr const char* kGameOver = "hunt/gameover";
    static constexpr const char* kClear = "hunt/clear";

    static void describe(platform::TypeBuilder<HuntSounds>&) {}

    // A falling minor phrase over a low drone: the hunt is lost.
    static platform::ClipHandle makeGameOver();
    // A rising major arpeggio with a bright bell on top: the stage is cleared.
    static platform::ClipHandle makeClear();

    // Adds both sounds to the engine's audio library (nothing to do without one).
    void onCreate() override;
};
