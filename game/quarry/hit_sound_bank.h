// The hit sounds of the quarry, made in code: a dull thump for a body hit ("quarry/hit_body")
// and a sharper crack for a head hit ("quarry/hit_head"), and the chime of an ammunition
// pickup taken up ("quarry/ammoget"). A HitSoundBank on the targets' root puts them in the
// audio library when it is created, before any bullet can strike.
#pragma once
#include "platform/core/core.h"

namespace platform {
class Audio;
}

// Adds the three sounds to `audio`'s library under their names.
void installHitSounds(platform::Audio& audio);

class HitSoundBank : public platform::Component {
public:
    static void describe(platform::TypeBuilder<HitSoundBank>&) {}
    // Installs the sounds when the game has an audio system; a run without one stays silent.
    void onCreate() override;
};
