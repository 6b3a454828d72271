// The ad system: the engine's seam to the two ad services. It owns the simulated network,
// hands the network thread's notifications to their subscribers on the main thread (dropping
// those whose subscriber is gone), shows the ads as cards over everything, and while a card is
// up keeps the game's input and clock for itself.
// The objects game code uses are shaped like a real SDK's: PlacementAds (the first service),
// AdRequest, BannerView, InterstitialAd and the single RewardBasedVideoAd (the second).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/core/engine.h"
#include "platform/ui/draw_list.h"

namespace platform {

class Font;
class RewardBasedVideoAd;

class AdSystem : public EngineSystem {
public:
    AdSystem(Engine& engine, AdNetworkSettings settings);
    ~AdSystem() override;

    AdNetwork& network() { return *network_; }
    // The second service's single rewarded-video object.
    RewardBasedVideoAd& rewardedVideo() { return *video_; }
    // Whether an ad card is on screen: the game beneath gets no input and no game time.
    bool cardUp() const { return network_->card().has_value(); }

    // Calls `handler` on the main thread for each `event` of the ad object `objectId`, while
    // `owner` lives (a subscriber whose object is gone gets nothing).
    void subscribe(std::uint64_t objectId, AdEvent event, Ref<Component> owner, std::function<void()> handler);
    void unsubscribe(std::uint64_t objectId);

    // The first service's interstitial placement, as the last activated AdManager named it:
    // a hunt in a later scene still asks for it.
    void rememberInterstitialPlacement(std::string placementId) { interstitialPlacement_ = std::move(placementId); }
    const std::string& interstitialPlacement() const { return interstitialPlacement_; }

    // The card as the player sees it this frame, in screen pixels (top-left origin).
    const DrawList& drawList() const { return drawList_; }
    // Where the card's close button is, when it shows one.
    std::optional<Rect> closeButton() const;

    void beginFrame() override;
    void gui() override;

private:
    void takeInput();
    void holdClock();
    void deliver();
    void layoutCard(const Font* font);

    struct Subscription {
        std::uint64_t objectId;
        AdEvent event;
        Ref<Component> owner;
        std::function<void()> handler;
    };
    Engine& engine_;
    std::unique_ptr<AdNetwork> network_;
    std::unique_ptr<RewardBasedVideoAd> video_;
    std::vector<Subscription> subscriptions_;
    DrawList drawList_;
    std::string interstitialPlacement_;
};

// Adds the ad system once (test mode is what the game's scene data asks, not the system's).
AdSystem& installAds(Engine& engine, AdNetworkSettings settings = {});

// --- the first service: a game id and placements ---
enum class BannerPosition { BottomCenter };

class PlacementAds {
public:
    explicit PlacementAds(Engine& engine);
    void initialize(const std::string& gameId, bool testMode);
    bool isReady(const std::string& placementId) const;
    void show(const std::string& placementId);
    void setBannerPosition(BannerPosition position);
    void showBanner(const std::string& placementId);

private:
    AdSystem* ads_;
};

// --- the second service: ad units ---
// A request; test devices ask for the service's test ads.
class AdRequest {
public:
    class Builder {
    public:
        Builder& addTestDevice(std::string deviceId);
        AdRequest build() const;

    private:
        std::vector<std::string> devices_;
    };
    const std::vector<std::string>& testDevices() const { return devices_; }

private:
    std::vector<std::string> devices_;
};

struct AdSize {
    int width = 320, height = 50;
    static constexpr AdSize banner() { return {320, 50}; }
};
enum class AdPosition { Bottom };

// A banner view: dropped from the network when destroyed.
class BannerView {
public:
    BannerView(Engine& engine, std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    void loadAd(const AdRequest& request);
    void show();
    void hide();

private:
    AdSystem* ads_;
    std::string unitId_;
    std::uint64_t id_ = 0;
};

// One interstitial: load it, show it once; its closed notification comes on the main thread.
class InterstitialAd {
public:
    InterstitialAd(Engine& engine, std::string unitId);
    ~InterstitialAd();
    void loadAd(const AdRequest& request);
    bool isLoaded() const;
    void show();
    void onAdClosed(Ref<Component> owner, std::function<void()> handler);

private:
    AdSystem* ads_;
    std::string unitId_;
    std::uint64_t id_ = 0;
};

// The service's single rewarded-video object.
class RewardBasedVideoAd {
public:
    // The one object of the engine's ad system; null without one.
    static RewardBasedVideoAd* instance(Engine& engine);
    void loadAd(const AdRequest& request, const std::string& unitId);
    bool isLoaded() const;
    void show();
    // The video played to its end (the reward is due) / the video's card was closed.
    void onAdCompleted(Ref<Component> owner, std::function<void()> handler);
    void onAdClosed(Ref<Component> owner, std::function<void()> handler);

    explicit RewardBasedVideoAd(AdSystem& ads);

private:
    AdSystem& ads_;
    std::uint64_t id_ = 0;
};

}  // namespace platform
