/*
 * Words a stored kill count for a label, with -1 standing in for an absent key so that a stored 0
 * still reads "Best: 0 kills".
 */
#include "game/menu/best_kills.h"

#include "platform/prefs/prefs.h"
#include "platform/ui/widgets.h"

std::string BestKills::text(int kills) {
    if (kills < 0) return "Not hunted yet";
    return "Best: " + std::to_string(kills) + (kills == 1 ? " kill" : " kills");
}

void BestKills::onEnable() {
    auto* label = gameObject().getComponent<platform::Label>();
    if (!label) return;
    auto& prefs = engine().prefs();
    label->text = text(prefs.hasKey(key) ? prefs.getInt(key) : -1);
}
