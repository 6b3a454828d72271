// ArmorySounds: makes the screens' three sounds in code and puts them in the audio library
// under "armory/click", "armory/buy" and "armory/error", so the screens name them in data.
#pragma once
#include "platform/audio/audio.h"
#include "platform/core/core.h"

class ArmorySounds : public platform::Component {
public:
    static constexpr const char* kClick = "armory/click";
    static constexpr const char* kBuy = "armory/buy";
    static constexpr const char* kError = "armory/error";

    static void describe(platform::TypeBuilder<ArmorySounds>&) {}

    // A short dry tick: browsing.
    static platform::ClipHandle makeClick();
    // Two bright rising notes over a coin shimmer: a purchase went through.
    static platform::ClipHandle makeBuy();
    // A low double buzz: refused.
    static platform::ClipHandle makeError();

    // Adds the sounds to the engine's audio library (nothing to do without one).
    void onCreate() override;
};
