// AdsManager: the second ad service's component, on a surviving object of the start scene. It
// keeps an interstitial and a rewarded video loading or loaded, and grants 1000 gold, saved at
// once, for each video watched to its end. ShowVideoAd is the free-gold button's component.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace platform {
class BannerView;
class InterstitialAd;
class RewardBasedVideoAd;
class AdRequest;
}  // namespace platform

class AdsManager : public platform::Component {
public:
    static constexpr int kVideoReward = 1000;
    // The first copy created; empty once it is removed.
    static inline platform::Ref<AdsManager> instance;

    std::string bannerID;         // ad unit of banners
    std::string interstitialID;   // ad unit of interstitials
    std::string rewardedVideoID;  // ad unit of rewarded videos
    bool ShowTestAds = false;     // test devices and the service's test units in every request

    static void describe(platform::TypeBuilder<AdsManager>& t);
    AdsManager();
    ~AdsManager() override;
    void onCreate() override;
    void onStart() override;

    // Shows the rewarded video if one is loaded; otherwise starts a load (press again later).
    void ShowVideoAD();
    // Requests a rewarded video unless one is loaded.
    void LoadVideoAD();
    // Requests a new interstitial; the previous one is dropped.
    void loadInterstitialAd();
    // Shows the interstitial if loaded; otherwise requests a new one.
    void showInterstitial();
    bool checkInterLoaded() const;
    // Whether a rewarded video is loaded, so a press shows it at once.
    bool videoReady() const;
    // Creates, loads and shows a 320 x 50 banner at the bottom; bannerDelay does the same.
    void showBannerAd();
    void bannerDelay() { showBannerAd(); }
    void hideBannerAdBottom();

    // The request every load uses: test devices named when ShowTestAds is set.
    platform::AdRequest buildRequest() const;
    // The two test devices: the emulator and this device's 32-hex-digit test id.
    std::vector<std::string> testDevices() const;

private:
    platform::Routine loadVideoLater();
    void videoCompleted();
    bool active() const;

    std::unique_ptr<platform::BannerView> bannerView;
    std::unique_ptr<platform::InterstitialAd> interstitialAD;
    platform::RewardBasedVideoAd* videoAD = nullptr;
    bool rewardDue_ = false;  // a shown video may grant once
};

// The free-gold button's component. It also says whether a press will show a video: each
// frame the objects of `whenReady` show while a video is loaded and those of `whenLoading`
// (a "Loading a video…" line, a spinner) while it is not; the button stays pressable either way,
// since a press is what starts a load again after one that failed.
class ShowVideoAd : public platform::Component {
public:
    std::vector<platform::ObjectRef> whenReady, whenLoading;

    static void describe(platform::TypeBuilder<ShowVideoAd>& t);
    void onFrame() override;
    // Asks the live AdsManager to show the rewarded video; nothing without one.
    void ViewVideo();
    // Whether the live AdsManager has a video loaded (false without one).
    bool videoReady() const;
};
