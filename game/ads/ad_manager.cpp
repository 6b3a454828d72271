#include "game/ads/ad_manager.h"

void AdManager::describe(platform::TypeBuilder<AdManager>& t) {
    t.field("gameId", &AdManager::gameId)
        .field("bannerPlacementID", &AdManager::bannerPlacementID)
        .field("interstitialPlacementID", &AdManager::interstitialPlacementID);
    t.message("showInterstitial", &AdManager::showInterstitial);
}

void AdManager::showInterstitial() {
    // The ad service layer is not part of this build yet: no placement is ever ready.
}
