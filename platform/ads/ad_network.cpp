/*
 * Simulates two ad services whose fills, pacing and on-screen card move only when advance() is
 * given a new time. Both services share the one card slot and the interstitial pacing. Events for
 * the second service's objects go through inbox_ to a worker thread, which moves them to outbox_
 * for takeNotifications() to collect. The mutex guards only those queues and the thread's flags;
 * the rest of the state belongs to the main thread.
 */
#include "platform/ads/ad_network.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// The house ads the simulated network fills with: the game's own modes and rifles.
struct HouseAd {
    const char* title;
    const char* body;
};
constexpr HouseAd kHouseAds[] = {
    {"SURVIVAL", "Three maps. No clear. How long can you hold the dead line?"},
    {"THE ARMORY", "Eleven rifles, each upgradeable to level 10. Find yours."},
    {"MISSIONS", "25 stages in three chapters. The last one is waiting."},
    {"BULLET CAM", "Follow every shot in slow motion, all the way to the target."},
};

constexpr const char* kUnitPrefix = "ad-sim-pub-";

bool digits(const std::string& s, std::size_t from, std::size_t count) {
    // Must come first: it keeps the iterators below within the string.
    if (s.size() < from + count) return false;
    return std::all_of(s.begin() + from, s.begin() + from + count, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

bool isAdUnitId(const std::string& unitId) {
    const std::string prefix = kUnitPrefix;
    // 27 is 16 digits, the slash and 10 digits; with the 11-character prefix that makes 38.
    // Checking the length first keeps the index of the slash in range.
    return unitId.size() == prefix.size() + 27 && unitId.compare(0, prefix.size(), prefix) == 0 &&
           digits(unitId, prefix.size(), 16) && unitId[prefix.size() + 16] == '/' && digits(unitId, prefix.size() + 17, 10);
}

AdNetwork::AdNetwork(AdNetworkSettings settings) : settings_(settings), random_(settings.seed) {
    // Started in the body, once the mutex, conditions and queues the thread uses have been
    // constructed.
    thread_ = std::thread([this] { threadMain(); });
}

AdNetwork::~AdNetwork() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the thread cannot miss it between testing its condition and going
        // to sleep. Notifications still in the inbox are dropped.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// --- the first service ---

void AdNetwork::initialize(const std::string& gameId, bool testMode) {
    if (gameId.empty()) return;  // a service without a game id never fills
    gameId_ = gameId;
    testMode_ = testMode;
    firstReadyAt_ = now_ + settings_.fillLatency;
    // Drawn once per start, so one result decides every placement of this service.
    firstFills_ = std::uniform_real_distribution<float>(0, 1)(random_) < settings_.fillRate;
}

bool AdNetwork::isReady(const std::string& placementId) const {
    if (!initialized() || !firstFills_ || placementId.empty() || now_ < firstReadyAt_) return false;
    // A banner waits neither for an open card nor for the pacing.
    if (placementId.find("banner") != std::string::npos) return true;
    return !card_ && paced();
}

bool AdNetwork::paced() const { return now_ - lastInterstitialClosedAt_ >= settings_.interstitialPacing; }

void AdNetwork::show(const std::string& placementId) {
    if (!isReady(placementId)) return;
    if (placementId.find("banner") != std::string::npos) return showBanner(placementId);
    // Object id 0 marks a card with no object behind it, so closing it notifies nobody.
    openCard(AdFormat::Interstitial, 0, testMode_);
}

void AdNetwork::showBanner(const std::string& placementId) {
    if (isReady(placementId)) firstBanner_ = placementId;
}

// --- the second service ---

AdNetwork::Object* AdNetwork::find(std::uint64_t id) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const Object& o) { return o.id == id; });
    return it == objects_.end() ? nullptr : &*it;
}

const AdNetwork::Object* AdNetwork::find(std::uint64_t id) const { return const_cast<AdNetwork*>(this)->find(id); }

std::uint64_t AdNetwork::create(AdFormat format, const std::string& unitId) {
    Object o;
    // Ids count up from 1 and are not reused after destroy(); 0 stays free for the first service's
    // cards.
    o.id = nextId_++;
    o.format = format;
    o.unitId = unitId;
    objects_.push_back(o);
    return o.id;
}

void AdNetwork::destroy(std::uint64_t objectId) {
    std::erase_if(objects_, [&](const Object& o) { return o.id == objectId; });
}

void AdNetwork::load(std::uint64_t objectId, const std::string& unitId, const std::vector<std::string>& testDevices) {
    Object* o = find(objectId);
    // A request made while another is pending is ignored and leaves no load record.
    if (!o || o->loading) return;
    loads_.push_back({o->format, unitId, testDevices});
    o->unitId = unitId;
    o->loaded = false;
    o->loading = true;
    o->fillAt = now_ + settings_.fillLatency;
    o->test = std::find(testDevices.begin(), testDevices.end(), kEmulatorDevice) != testDevices.end();
    o->failure.clear();
    // The outcome is settled here but reported only when fillAt comes. A malformed id fails
    // without drawing a random number, so it does not shift the results of later loads.
    if (!isAdUnitId(unitId)) o->failure = unitId.empty() ? "no ad unit id" : "not an ad unit id: " + unitId;
    else if (std::uniform_real_distribution<float>(0, 1)(random_) >= settings_.fillRate) o->failure = "no fill";
    o->willFill = o->failure.empty();
}

bool AdNetwork::isLoaded(std::uint64_t objectId) const {
    const Object* o = find(objectId);
    return o && o->loaded;
}

void AdNetwork::show(std::uint64_t objectId) {
    Object* o = find(objectId);
    if (o && o->format == AdFormat::Banner) {
        o->shown = true;  // on screen as soon as it has loaded
        return;
    }
    if (!o || !o->loaded || card_) return;
    if (o->format == AdFormat::Interstitial && !paced()) return;  // the network's own cap
    o->loaded = false;  // an ad is shown once
    openCard(o->format, o->id, o->test);
    notify(o->id, AdEvent::Opened);
}

void AdNetwork::hide(std::uint64_t objectId) {
    if (Object* o = find(objectId); o && o->format == AdFormat::Banner) o->shown = false;
}

std::vector<std::string> AdNetwork::bannersShown() const {
    std::vector<std::string> out;
    for (const Object& o : objects_)
        if (o.format == AdFormat::Banner && o.shown && o.loaded) out.push_back(o.unitId);
    return out;
}

// --- time and the card ---

void AdNetwork::openCard(AdFormat format, std::uint64_t objectId, bool test) {
    ++shown_[static_cast<int>(format)];
    // Cycles through the house ads across both services: with four of them, the fifth card shows
    // the first again.
    const HouseAd& ad = kHouseAds[houseAd_++ % std::size(kHouseAds)];
    AdCard c;
    c.format = format;
    c.objectId = objectId;
    c.title = ad.title;
    c.body = ad.body;
    c.test = test;
    bool video = format == AdFormat::RewardedVideo;
    // With the default settings a video has length 15 and can be closed at 0, while an
    // interstitial has length 0 and can be closed at 3.
    c.length = video ? settings_.videoLength : 0;
    // A video may be closed at any time (closing early forfeits the reward).
    c.closableAfter = video ? 0 : settings_.closeAfter;
    card_ = c;
}

void AdNetwork::advance(double now) {
    // A clock that steps back adds nothing to the card's time instead of shortening it.
    double dt = std::max(0.0, now - now_);
    now_ = now;
    for (Object& o : objects_) {
        if (!o.loading || now_ < o.fillAt) continue;
        // Clearing this makes each load report just once.
        o.loading = false;
        o.loaded = o.willFill;
        notify(o.id, o.loaded ? AdEvent::Loaded : AdEvent::FailedToLoad, o.failure);
    }
    if (!card_) return;
    card_->shownFor += dt;
    // Length 0 keeps still cards from completing, and the flag stops a video from completing again
    // on later frames.
    if (card_->length > 0 && !card_->completed && card_->shownFor >= card_->length) {
        card_->completed = true;
        notify(card_->objectId, AdEvent::Completed);
        if (settings_.repeatCompletion) notify(card_->objectId, AdEvent::Completed);
    }
}

void AdNetwork::closeCard() {
    if (!card_ || card_->shownFor < card_->closableAfter) return;
    // Copied out because the reset below destroys the card.
    std::uint64_t id = card_->objectId;
    // Closing a video does not restart the pacing. By default an interstitial closed at 100
    // seconds holds the next back until 160.
    if (card_->format == AdFormat::Interstitial) lastInterstitialClosedAt_ = now_;
    card_.reset();
    if (id) notify(id, AdEvent::Closed);
}

// --- the network thread ---

void AdNetwork::notify(std::uint64_t objectId, AdEvent event, std::string reason) {
    {
        std::lock_guard lock(mutex_);
        inbox_.push_back({objectId, event, std::move(reason)});
    }
    // Sent after the lock is released, so the woken thread need not wait for it.
    wake_.notify_one();
}

void AdNetwork::threadMain() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // The condition also catches work queued before the wait began and ignores spurious
        // wakeups.
        wake_.wait(lock, [&] { return stopping_ || !inbox_.empty(); });
        if (stopping_) return;
        busy_ = true;
        // The lock is held through the whole drain, so notifications keep the order in which they
        // were handed over.
        while (!inbox_.empty()) {
            AdNotification n = std::move(inbox_.front());
            inbox_.pop_front();
            outbox_.push_back(std::move(n));
        }
        busy_ = false;
        idle_.notify_all();
    }
}

std::vector<AdNotification> AdNetwork::takeNotifications() {
    std::unique_lock lock(mutex_);
    // Wait for the network thread to have posted what was handed to it, so a run repeats.
    idle_.wait(lock, [&] { return inbox_.empty() && !busy_; });
    std::vector<AdNotification> out;
    // Takes the whole batch and leaves the outbox empty, so no notification is returned twice.
    out.swap(outbox_);
    return out;
}

}  // namespace platform
