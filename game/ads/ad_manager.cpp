/*
 * Polls an ad service until its banner can be shown, and shows interstitials on request. Starting
 * the component publishes it in Instance, initializes the service and leaves the interstitial
 * placement with the AdSystem. Requests go through the live component when there is one, and
 * otherwise through that remembered placement.
 */
#include "game/ads/ad_manager.h"

#include "platform/ads/ads.h"

void AdManager::describe(platform::TypeBuilder<AdManager>& t) {
    t.field("gameId", &AdManager::gameId)
        .field("bannerPlacementID", &AdManager::bannerPlacementID)
        .field("interstitialPlacementID", &AdManager::interstitialPlacementID);
    t.message("showInterstitial", &AdManager::showInterstitial);
}

void AdManager::onStart() {
    Instance = platform::Ref<AdManager>(this);
    platform::PlacementAds(engine()).initialize(gameId, testMode);
    // Kept outside the component, so requestInterstitial still has a placement once the scene is
    // gone.
    if (auto* ads = engine().findSystem<platform::AdSystem>()) ads->rememberInterstitialPlacement(interstitialPlacementID);
    startRoutine(showBannerWhenReady());
}

// Asks every half second, without limit, until the service has the banner.
platform::Routine AdManager::showBannerWhenReady() {
    platform::PlacementAds service(engine());
    while (!service.isReady(bannerPlacementID)) co_await platform::waitRealSeconds(0.5);
    service.setBannerPosition(platform::BannerPosition::BottomCenter);
    service.showBanner(bannerPlacementID);
}

void AdManager::showInterstitial() {
    platform::PlacementAds service(engine());
    if (service.isReady(interstitialPlacementID)) service.show(interstitialPlacementID);
}

void AdManager::requestInterstitial(platform::Engine& engine) {
    // The live component uses its own placement id; what follows is only the fallback.
    if (AdManager* live = Instance.in(engine)) return live->showInterstitial();
    auto* ads = engine.findSystem<platform::AdSystem>();
    if (!ads || ads->interstitialPlacement().empty()) return;
    platform::PlacementAds service(engine);
    if (service.isReady(ads->interstitialPlacement())) service.show(ads->interstitialPlacement());
}
