// BestKills: the survival map panel's best kill count, read from the map's own key
// ("max_score_0".."max_score_2", raised by the hunt's results card on that map) into the
// Label on its object each time the panel shows.
#pragma once
#include <string>

#include "platform/core/core.h"

class BestKills : public platform::Component {
public:
    std::string key;  // the map's best-kill key

    static void describe(platform::TypeBuilder<BestKills>& t) { t.field("key", &BestKills::key); }
    // Each time the panel shows (the panels of a selection start hidden).
    void onEnable() override;
    // The words for a best of `kills` (-1: the map was never hunted).
    static std::string text(int kills);
};
