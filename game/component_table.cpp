// The one table that maps every component name a scene or template file can use to its code.
#include "game/component_table.h"

#include "game/ads/ads.h"
#include "game/save/save.h"
#include "game/weapon/weapon.h"
#include "platform/core/core.h"

void registerComponents(platform::Registry& registry) {
    // save
    registry.add<DataManager>("DataManager");
    registry.add<FirstRun_Script>("FirstRun_Script");
    // ads
    registry.add<AdManager>("AdManager");
    // weapon
    registry.add<DataBaseScript>("DataBaseScript");
}
