// AdManager: the first ad service's component. Hunts ask it for interstitials through its
// static Instance; with no AdManager activated in the run the calls do nothing.
#pragma once
#include "platform/core/core.h"

class AdManager : public platform::Component {
public:
    // The last activated copy; empty when none has been activated (or once it is removed).
    static inline platform::Ref<AdManager> Instance;

    std::string gameId;                   // the game's id with the service
    std::string bannerPlacementID;        // placement of the banner
    std::string interstitialPlacementID;  // placement of the interstitial
    bool testMode = false;

    static void describe(platform::TypeBuilder<AdManager>& t);
    void onStart() override { Instance = platform::Ref<AdManager>(this); }

    // Shows the interstitial placement if the service has it ready; otherwise nothing.
    void showInterstitial();
    // What a hunt calls: the live manager's interstitial, or nothing without one.
    static void requestInterstitial() {
        if (AdManager* ads = Instance.get()) ads->showInterstitial();
    }
};
