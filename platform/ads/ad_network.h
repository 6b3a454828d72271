// The simulated ad network: both services' state, timed on the unscaled clock. The second
// service's notifications are made on the network's own thread, as a real SDK's may be; the
// ad system hands them to the main thread before anything sees them.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// How the simulated network behaves; tests set failures and rates, the game keeps defaults.
struct AdNetworkSettings {
    double fillLatency = 1.5;          // seconds from a request to its fill (or failure)
    float fillRate = 1.0f;             // share of requests (and of first-service starts) that fill, 0..1
    // Real seconds after an interstitial closes before the network offers the next one, as
    // real networks pace them; 0 lets cards come back to back (tests that need two in a row).
    double interstitialPacing = 60;
    double closeAfter = 3;             // seconds an interstitial shows before it can be closed
    double videoLength = 15;           // seconds a rewarded video plays to its end
    bool repeatCompletion = false;     // a faulty network: says "completed" twice per video
    std::uint32_t seed = 7;            // fills drawn from this, so a run repeats
};

// The second service's ad unit ids: "ad-sim-pub-" + 16-digit publisher + "/" + 10-digit unit.
// Its published test units (38 characters each), used when a request names test devices.
inline constexpr const char* kTestBannerUnit = "ad-sim-pub-1111222233334444/0000000001";
inline constexpr const char* kTestInterstitialUnit = "ad-sim-pub-1111222233334444/0000000002";
inline constexpr const char* kTestRewardedVideoUnit = "ad-sim-pub-1111222233334444/0000000003";
// The device marker a request names to be treated as an emulator.
inline constexpr const char* kEmulatorDevice = "SIMULATOR";
// Whether `unitId` is of the service's form (test units included).
bool isAdUnitId(const std::string& unitId);

enum class AdFormat { Banner, Interstitial, RewardedVideo };

// What the network says about one ad object.
enum class AdEvent { Loaded, FailedToLoad, Opened, Completed, Closed };

// One notification for the object `objectId`, made on the network thread.
struct AdNotification {
    std::uint64_t objectId = 0;
    AdEvent event = AdEvent::Loaded;
    std::string reason;  // FailedToLoad: why
};

// An ad on screen: what the player sees and may close.
struct AdCard {
    AdFormat format = AdFormat::Interstitial;
    std::uint64_t objectId = 0;  // the second service's object; 0 for the first service
    std::string title;           // the house ad's headline
    std::string body;
    bool test = false;           // shows "Test Ad"
    double shownFor = 0;         // seconds on screen
    double closableAfter = 0;    // the close button shows from here
    double length = 0;           // a video's length; 0 for a still card
    bool completed = false;      // a video reached its end
};

class AdNetwork {
public:
    explicit AdNetwork(AdNetworkSettings settings = {});
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    AdNetworkSettings& settings() { return settings_; }

    // --- the first service (main thread) ---
    void initialize(const std::string& gameId, bool testMode);
    bool initialized() const { return !gameId_.empty(); }
    // Ready once the service has filled the placement after initialising; an interstitial also
    // waits while a card is up and for the pacing after the last interstitial closed.
    bool isReady(const std::string& placementId) const;
    // Shows an interstitial placement as a card, or the banner of a banner placement.
    void show(const std::string& placementId);
    void showBanner(const std::string& placementId);
    const std::string& bannerShown() const { return firstBanner_; }

    // --- the second service (main thread) ---
    // A new ad object of `format` for `unitId`; returns its id.
    std::uint64_t create(AdFormat format, const std::string& unitId);
    void destroy(std::uint64_t objectId);
    // Starts a load; `testDevices` as the request named them. A fill or failure is notified.
    void load(std::uint64_t objectId, const std::string& unitId, const std::vector<std::string>& testDevices);
    bool isLoaded(std::uint64_t objectId) const;
    // Puts a loaded interstitial or video on screen (a banner: shows it at the bottom).
    void show(std::uint64_t objectId);
    void hide(std::uint64_t objectId);
    // The second service's banners on screen now, by unit.
    std::vector<std::string> bannersShown() const;

    // Every load asked of the second service, in order: what a request named.
    struct LoadRecord {
        AdFormat format;
        std::string unitId;
        std::vector<std::string> testDevices;
    };
    const std::vector<LoadRecord>& loads() const { return loads_; }
    // Cards shown so far, by format.
    int shown(AdFormat format) const { return shown_[static_cast<int>(format)]; }

    // --- time and the card (main thread) ---
    // Advances the network to `now` (unscaled seconds): fills due requests and runs the card.
    void advance(double now);
    // The card on screen, if any.
    const std::optional<AdCard>& card() const { return card_; }
    // The player pressed the card's close button; ignored before it is closable.
    void closeCard();
    // Notifications made on the network thread since the last call, in order.
    std::vector<AdNotification> takeNotifications();

private:
    struct Object {
        std::uint64_t id = 0;
        AdFormat format = AdFormat::Banner;
        std::string unitId;
        bool test = false;
        bool loading = false, loaded = false, shown = false;
        double fillAt = 0;
        bool willFill = false;
        std::string failure;
    };
    Object* find(std::uint64_t id);
    const Object* find(std::uint64_t id) const;
    void openCard(AdFormat format, std::uint64_t objectId, bool test);
    // Whether the pacing since the last interstitial closed has run out.
    bool paced() const;
    // Hands a notification to the network thread, which posts it for the main thread.
    void notify(std::uint64_t objectId, AdEvent event, std::string reason = {});
    void threadMain();

    AdNetworkSettings settings_;
    std::mt19937 random_;
    double now_ = 0;
    // first service
    std::string gameId_;
    bool testMode_ = false;
    double firstReadyAt_ = 0;
    bool firstFills_ = false;
    double lastInterstitialClosedAt_ = -1e9;  // on the network's clock; long ago before the first
    std::string firstBanner_;
    // second service
    std::vector<Object> objects_;
    std::uint64_t nextId_ = 1;
    std::optional<AdCard> card_;
    std::vector<LoadRecord> loads_;
    int shown_[3] = {0, 0, 0};
    std::size_t houseAd_ = 0;
    // the network thread: work in, notifications out
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<AdNotification> inbox_;
    std::vector<AdNotification> outbox_;
    bool busy_ = false, stopping_ = false;
    std::thread thread_;
};

}  // namespace platform
