// The one table that maps every component name a scene or template file can use to its code.
#include "game/component_table.h"

#include "game/menu/menu.h"
#include "game/presentation/presentation.h"
#include "game/save/save.h"
#include "platform/core/core.h"
#include "platform/ui/ui.h"

void registerComponents(platform::Registry& registry) {
    // platform/ui
    registry.add<platform::UiRoot>("UiRoot");
    registry.add<platform::UiRect>("UiRect");
    registry.add<platform::HitArea>("HitArea");
    registry.add<platform::Label>("Label");
    registry.add<platform::Sprite>("Sprite");
    registry.add<platform::UiTexture>("UiTexture");
    registry.add<platform::Slider>("Slider");
    registry.add<platform::ScrollBar>("ScrollBar");
    // save
    registry.add<DataManager>("DataManager");
    registry.add<FirstRun_Script>("FirstRun_Script");
    // menu
    registry.add<Button>("Button");
    registry.add<UIButtonMessageInt>("UIButtonMessageInt");
    registry.add<MessageProbe>("MessageProbe");
    // presentation
    registry.add<DebugManager>("DebugManager");
}
