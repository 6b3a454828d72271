// AdManager: the first ad service's component. It shows the service's banner at the bottom
// centre once one is ready, and hunts ask it for an interstitial when they end or are left.
// The main menu holds it, started on each visit: its banner routine dies with the scene, so a
// scene left at once (the start scene) would never see the service fill.
#pragma once
#include <string>

#include "platform/core/core.h"

class AdManager : public platform::Component {
public:
    // The last activated copy; empty when none has been activated (or once it is removed).
    static inline platform::Ref<AdManager> Instance;

    std::string gameId;                   // the game's id with the service
    std::string bannerPlacementID;        // placement of the banner
    std::string interstitialPlacementID;  // placement of the interstitial
    bool testMode = false;                // the service's test mode; never set

    static void describe(platform::TypeBuilder<AdManager>& t);
    void onStart() override;

    // Shows the interstitial placement if the service has it ready; otherwise nothing.
    void showInterstitial();
    // What a hunt calls: the interstitial of the last activated AdManager, even once the scene
    // that held it is gone (the service remembers the placement); nothing if none was activated.
    static void requestInterstitial(platform::Engine& engine);

private:
    platform::Routine showBannerWhenReady();
};
