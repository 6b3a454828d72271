// The one table that maps every component name a scene or template file can use to its code.
#include "game/component_table.h"

#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"

void registerComponents(platform::Registry& registry) {
    // platform/anim
    registry.add<platform::Animation>("Animation");
    registry.add<platform::Animator>("Animator");

    // platform/audio
    registry.add<platform::AudioSource>("AudioSource");
    registry.add<platform::AudioListener>("AudioListener");
}
