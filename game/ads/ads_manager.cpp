/*
 * Loads, shows and reloads one service's ads and pays gold for a completed video. The first copy
 * to claim the static instance does the work, and active() keeps the others idle. Starting it
 * subscribes to the video object and requests the first interstitial, with the video following
 * after a delay; closing either kind of ad asks for the next. ShowVideoAd checks readiness every
 * frame to switch its objects and passes the player's request on.
 */
#include "game/ads/ads_manager.h"

#include <climits>
#include <cstdio>

#include "game/save/save.h"
#include "platform/ads/ads.h"
#include "platform/codec/codec.h"

void AdsManager::describe(platform::TypeBuilder<AdsManager>& t) {
    t.field("bannerID", &AdsManager::bannerID).field("interstitialID", &AdsManager::interstitialID);
    t.field("rewardedVideoID", &AdsManager::rewardedVideoID).field("ShowTestAds", &AdsManager::ShowTestAds);
    t.message("ShowVideoAD", &AdsManager::ShowVideoAD).message("LoadVideoAD", &AdsManager::LoadVideoAD);
    t.message("loadInterstitialAd", &AdsManager::loadInterstitialAd).message("showInterstitial", &AdsManager::showInterstitial);
    t.message("showBannerAd", &AdsManager::showBannerAd).message("bannerDelay", &AdsManager::bannerDelay);
    t.message("hideBannerAdBottom", &AdsManager::hideBannerAdBottom);
}

AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

// A second copy would subscribe a second grant to the one video object: it stays idle.
bool AdsManager::active() const { return instance.get() == this; }

void AdsManager::onCreate() {
    // Claimed at creation, so active() has its answer by the time onStart asks.
    if (!instance) instance = platform::Ref<AdsManager>(this);
    gameObject().markSurviveSceneChanges();
    if (!active()) engine().log().write("ads: a second AdsManager on '" + gameObject().name + "' stays idle");
}

void AdsManager::onStart() {
    if (!active()) return;
    // The routine waits four seconds before LoadVideoAD, which needs the videoAD assigned below
    // and does nothing while it is null.
    startRoutine(loadVideoLater());
    loadInterstitialAd();
    videoAD = platform::RewardBasedVideoAd::instance(engine());
    if (!videoAD) return;
    platform::Ref<platform::Component> self(this);
    videoAD->onAdCompleted(self, [this] { videoCompleted(); });
    // Closing pays nothing; it only requests the next video.
    videoAD->onAdClosed(self, [this] { LoadVideoAD(); });
}

platform::Routine AdsManager::loadVideoLater() {
    co_await platform::waitSeconds(4);
    LoadVideoAD();
}

std::vector<std::string> AdsManager::testDevices() const {
    platform::codec::Md5Digest d = platform::codec::md5(engine().device().uniqueIdentifier);
    std::string hex;
    for (std::uint8_t b : d) {
        char two[3];
        // Two digits per byte keep the leading zero: 10 becomes "0a", so the 16-byte digest always
        // gives 32 characters.
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return {platform::kEmulatorDevice, hex};
}

platform::AdRequest AdsManager::buildRequest() const {
    platform::AdRequest::Builder b;
    if (ShowTestAds)
        for (std::string& d : testDevices()) b.addTestDevice(std::move(d));
    return b.build();
}

void AdsManager::loadInterstitialAd() {
    if (!active()) return;
    platform::AdRequest request = buildRequest();
    // Each load makes a new ad object in place of the last, so the close handler has to be
    // attached again each time.
    interstitialAD = std::make_unique<platform::InterstitialAd>(engine(), ShowTestAds ? platform::kTestInterstitialUnit : interstitialID);
    interstitialAD->loadAd(request);
    interstitialAD->onAdClosed(platform::Ref<platform::Component>(this), [this] { loadInterstitialAd(); });
}

void AdsManager::LoadVideoAD() {
    if (!active() || !videoAD || videoAD->isLoaded()) return;
    videoAD->loadAd(buildRequest(), ShowTestAds ? platform::kTestRewardedVideoUnit : rewardedVideoID);
}

void AdsManager::ShowVideoAD() {
    if (!active()) return;
    if (videoAD && videoAD->isLoaded()) {
        // Set before show(), so a completion reported during that call still pays.
        rewardDue_ = true;
        videoAD->show();
    } else {
        // Nothing is shown this time; the request only prepares a video for a later call.
        LoadVideoAD();
    }
}

// Granted on the main thread, once per video shown, whatever the service says after.
void AdsManager::videoCompleted() {
    // A repeated completion for the same showing stops here.
    if (!rewardDue_) return;
    rewardDue_ = false;
    DataManager* data = Singleton<DataManager>::Instance(engine());
    if (!data) return;
    // A reference into the record, so SaveData sees the new amount.
    int& gold = data->gameData.gold;
    const int before = gold;
    // Comparing against the remaining room avoids signed overflow. With a reward of 1000, 2000
    // becomes 3000, while INT_MAX - 500 stops at INT_MAX.
    gold = gold > INT_MAX - kVideoReward ? INT_MAX : gold + kVideoReward;
    data->SaveData();
    data->noteGold(before, "video");
}

void AdsManager::showInterstitial() {
    if (!active()) return;
    if (checkInterLoaded()) interstitialAD->show();
    else loadInterstitialAd();
}

bool AdsManager::checkInterLoaded() const { return interstitialAD && interstitialAD->isLoaded(); }

void AdsManager::showBannerAd() {
    if (!active()) return;
    platform::AdRequest request = buildRequest();
    bannerView = std::make_unique<platform::BannerView>(engine(), ShowTestAds ? platform::kTestBannerUnit : bannerID,
                                                        platform::AdSize::banner(), platform::AdPosition::Bottom);
    bannerView->loadAd(request);
    bannerView->show();
}

// Needs no active() test, since an idle copy never creates a bannerView.
void AdsManager::hideBannerAdBottom() {
    if (bannerView) bannerView->hide();
}

bool AdsManager::videoReady() const { return videoAD && videoAD->isLoaded(); }

void ShowVideoAd::describe(platform::TypeBuilder<ShowVideoAd>& t) {
    t.field("whenReady", &ShowVideoAd::whenReady).field("whenLoading", &ShowVideoAd::whenLoading);
    t.message("ViewVideo", &ShowVideoAd::ViewVideo);
}

bool ShowVideoAd::videoReady() const {
    const AdsManager* ads = AdsManager::instance.in(engine());
    return ads && ads->videoReady();
}

void ShowVideoAd::onFrame() {
    const bool ready = videoReady();
    for (const platform::ObjectRef& o : whenReady)
        if (o) o->setActive(ready);
    // The opposite of the first list, so these objects also show when no AdsManager exists.
    for (const platform::ObjectRef& o : whenLoading)
        if (o) o->setActive(!ready);
}

void ShowVideoAd::ViewVideo() {
    if (AdsManager* ads = AdsManager::instance.in(engine())) ads->ShowVideoAD();
}
