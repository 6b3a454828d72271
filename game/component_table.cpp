// The one table that maps every component name a scene or template file can use to its code.
#include "game/component_table.h"

#include "game/ads/ads.h"
#include "game/save/save.h"
#include "game/weapon/weapon.h"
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

    // game/save
    registry.add<DataManager>("DataManager");
    registry.add<FirstRun_Script>("FirstRun_Script");

    // game/ads
    registry.add<AdManager>("AdManager");

    // game/weapon
    registry.add<DataBaseScript>("DataBaseScript");
}
