/*
 * Runs the ads a frame at a time and wraps them in small objects that game code holds.
 * beginFrame() moves the network on, lets a card take input and the clock, then runs subscribers;
 * gui() later rebuilds the draw list from the network's present state. The ad objects keep little
 * more than an id from AdNetwork::create(), passing loads and shows to the network and handlers to
 * AdSystem, which matches notifications to them by that id and the event. Objects that look the
 * system up do so once, when constructed, so installAds() has to come first.
 */
#include "platform/ads/ad_system.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_system.h"

namespace platform {

// The order of the members matters: video_'s constructor calls back into network() for its id, so
// network_ has to exist by then, and it is destroyed after video_.
AdSystem::AdSystem(Engine& engine, AdNetworkSettings settings)
    : engine_(engine), network_(std::make_unique<AdNetwork>(settings)), video_(std::make_unique<RewardBasedVideoAd>(*this)) {}

AdSystem::~AdSystem() = default;

// A second call returns the system already there and ignores its `settings`.
AdSystem& installAds(Engine& engine, AdNetworkSettings settings) {
    if (AdSystem* a = engine.findSystem<AdSystem>()) return *a;
    return static_cast<AdSystem&>(engine.addSystem(std::make_unique<AdSystem>(engine, settings)));
}

// Handlers add up: subscribing twice to the same event runs both, in the order they were added.
void AdSystem::subscribe(std::uint64_t objectId, AdEvent event, Ref<Component> owner, std::function<void()> handler) {
    subscriptions_.push_back({objectId, event, owner, std::move(handler)});
}

void AdSystem::unsubscribe(std::uint64_t objectId) {
    std::erase_if(subscriptions_, [&](const Subscription& s) { return s.objectId == objectId; });
}

void AdSystem::beginFrame() {
    // Unscaled time, because a card holds the game's time scale: on scaled time its own countdown
    // would stand still.
    network_->advance(engine_.time().unscaledTime);
    takeInput();
    deliver();
}

// Handlers run in the order the network made the notifications; one that subscribes or
// unsubscribes while running is safe, since each round works on a copy.
void AdSystem::deliver() {
    for (const AdNotification& n : network_->takeNotifications()) {
        if (n.event == AdEvent::FailedToLoad)
            engine_.log().write("ads: a load failed (" + (n.reason.empty() ? std::string("no reason given") : n.reason) + ")");
        // Swept again for each notification, since a handler of the one before may have destroyed
        // an owner. The owner test in the loop below covers one that goes during the round itself.
        std::erase_if(subscriptions_, [](const Subscription& s) { return !s.owner; });
        // Because of the copy, a handler unsubscribed during the round still runs in it if its
        // owner lives, and one added during it first hears the next notification.
        std::vector<Subscription> round = subscriptions_;
        for (const Subscription& s : round)
            if (s.objectId == n.objectId && s.event == n.event && s.owner) s.handler();
    }
}

std::optional<Rect> AdSystem::closeButton() const {
    const auto& card = network_->card();
    if (!card || card->shownFor < card->closableAfter) return std::nullopt;
    Input* input = engine_.findSystem<Input>();
    float w = input ? static_cast<float>(input->screenWidth()) : 1280;
    // 64 pixels square, 20 from the top and right edges: on a 1280 wide screen x runs from 1196 to
    // 1260.
    return Rect{w - 84, 20, 64, 64};
}

// A card on screen takes the frame's input: a press on its close button closes it (the press,
// not the release, since the game must never see the finger),
// Escape or the pad's B closes it once it may be closed, and the game sees nothing at all.
void AdSystem::takeInput() {
    Input* input = engine_.findSystem<Input>();
    // Leaving here does not release the clock; the holdClock() in gui() does that when a card has
    // gone by other means.
    if (!network_->card()) return;
    if (input) {
        std::optional<Rect> close = closeButton();
        float h = static_cast<float>(input->screenHeight());
        bool pressed = input->backPressed() || input->gamepadButtonDown(GamepadButton::East);
        // Pointer positions count y up from the bottom, the button's rectangle down from the top.
        // On a 720 high screen a press at y 668 becomes 52, the middle of the button.
        auto over = [&](Vec2 lowerLeft) { return close && close->contains({lowerLeft.x, h - lowerLeft.y}); };
        if (input->mouseButtonDown(MouseButton::Left) && over(input->mousePosition())) pressed = true;
        for (const Touch& t : input->touches())
            if (t.phase == TouchPhase::Began && over(t.position)) pressed = true;
        // Withheld after the card has read its presses and before it may close, so the press that
        // closes it is kept from the game as well.
        input->withholdFrame();
        if (pressed) network_->closeCard();
    }
    // Outside the input test, so a card holds the clock even without an Input system. It looks at
    // the card afresh, after a possible close.
    holdClock();
}

// A card holds the clock from the frame it is first seen until it closes. It keeps no scale of
// its own: what the owners asked for while it was up (a loading screen's 1) is in force once
// it and every other hold (a finished hunt's) are gone.
void AdSystem::holdClock() {
    if (network_->card()) engine_.time().holdTimeScale(GameTime::kAdCard);
    else engine_.time().releaseTimeScale(GameTime::kAdCard);
}

void AdSystem::gui() {
    // Repeated here to catch a card that came or went since beginFrame().
    holdClock();
    auto* ui = engine_.findSystem<UiSystem>();
    layoutCard(ui ? ui->font() : nullptr);
}

namespace {
void text(DrawList& list, const Font* font, std::string s, float size, Vec2 centre, Color color) {
    if (!font) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    // Measured before `s` is moved into the command below.
    float w = font->measure(s, size), lh = font->lineHeight(size);
    c.rect = {centre.x - w / 2, centre.y - lh / 2, w, lh};
    // The box is centred by line height, but glyphs sit on a baseline, which is the font's ascent
    // below the box's top.
    c.baseline = c.rect.y + font->ascent(size);
    c.fontSize = size;
    c.text = std::move(s);
    c.color = color;
    list.commands.push_back(std::move(c));
}
}  // namespace

// Rebuilds the list from nothing, backdrop first and close button last. With a null font the boxes
// remain and the text is left out.
void AdSystem::layoutCard(const Font* font) {
    drawList_.clear();
    Input* input = engine_.findSystem<Input>();
    float w = input ? static_cast<float>(input->screenWidth()) : 1280;
    float h = input ? static_cast<float>(input->screenHeight()) : 720;
    const Color ink{0.96f, 0.94f, 0.88f, 1};
    const Color amber{0.95f, 0.7f, 0.25f, 1};
    // Banners of either service: 320 x 50 at the bottom centre.
    bool banner = !network_->bannerShown().empty() || !network_->bannersShown().empty();
    // A card's backdrop fills the screen, so the banner is left out while one is up.
    if (banner && !network_->card()) {
        Rect r{w / 2 - 160, h - 50, 320, 50};
        drawList_.quad(r, {0.1f, 0.12f, 0.1f, 0.92f});
        drawList_.quad({r.x, r.y, r.width, 2}, amber);
        text(drawList_, font, "SCOPEHUNT  -  new rifles in the armory", 16, r.center(), ink);
    }
    const auto& card = network_->card();
    if (!card) return;
    drawList_.quad({0, 0, w, h}, {0.05f, 0.06f, 0.05f, 1});
    drawList_.quad({w * 0.1f, h * 0.18f, w * 0.8f, h * 0.5f}, {0.16f, 0.2f, 0.14f, 1});
    text(drawList_, font, card->title, 64, {w / 2, h * 0.32f}, amber);
    text(drawList_, font, card->body, 24, {w / 2, h * 0.48f}, ink);
    if (card->test) text(drawList_, font, "Test Ad", 18, {70, 30}, {1, 0.4f, 0.4f, 1});
    // A length above 0 marks a video; other cards only count down to when they may be closed.
    if (card->length > 0) {
        // The video: a bar that fills over its length, the seconds left, then a clear end.
        float done = static_cast<float>(std::min(1.0, card->shownFor / card->length));
        drawList_.quad({w * 0.1f, h * 0.74f, w * 0.8f, 10}, {0.25f, 0.25f, 0.25f, 1});
        drawList_.quad({w * 0.1f, h * 0.74f, w * 0.8f * done, 10}, amber);
        // Rounded up, so 17.2 s left reads 18 and 0 waits for the end; max() below covers time run
        // past the length.
        int left = static_cast<int>(std::ceil(card->length - card->shownFor));
        std::string line = card->completed ? "Reward earned - close the video to collect"
                                           : "Reward in " + std::to_string(std::max(left, 0)) + " s - closing now forfeits it";
        text(drawList_, font, line, 22, {w / 2, h * 0.82f}, ink);
    } else if (card->shownFor < card->closableAfter) {
        // At least 1 here, as the branch needs time remaining: 5 s less 3.2 shown gives 2.
        int left = static_cast<int>(std::ceil(card->closableAfter - card->shownFor));
        text(drawList_, font, "You can close this ad in " + std::to_string(left), 22, {w / 2, h * 0.82f}, ink);
    }
    // The same rectangle takeInput() tests, so what is drawn and what can be pressed agree.
    if (std::optional<Rect> close = closeButton()) {
        drawList_.quad(*close, {0.85f, 0.85f, 0.8f, 1});
        text(drawList_, font, "X", 40, close->center(), {0.1f, 0.1f, 0.1f, 1});
    }
}

// --- the first service ---

PlacementAds::PlacementAds(Engine& engine) : ads_(engine.findSystem<AdSystem>()) {}
// With no ad system at construction, calls like this one do nothing and isReady() stays false.
void PlacementAds::initialize(const std::string& gameId, bool testMode) {
    if (ads_) ads_->network().initialize(gameId, testMode);
}
bool PlacementAds::isReady(const std::string& placementId) const { return ads_ && ads_->network().isReady(placementId); }
void PlacementAds::show(const std::string& placementId) {
    if (ads_) ads_->network().show(placementId);
}
void PlacementAds::setBannerPosition(BannerPosition) {}  // the network has one place for banners
void PlacementAds::showBanner(const std::string& placementId) {
    if (ads_) ads_->network().showBanner(placementId);
}

// --- the second service ---

AdRequest::Builder& AdRequest::Builder::addTestDevice(std::string deviceId) {
    devices_.push_back(std::move(deviceId));
    return *this;
}
// Copies the list, so the builder can be used again without changing requests already built.
AdRequest AdRequest::Builder::build() const {
    AdRequest r;
    r.devices_ = devices_;
    return r;
}

// Size and position are ignored; layoutCard() draws banners at one fixed size and place.
BannerView::BannerView(Engine& engine, std::string unitId, AdSize, AdPosition)
    : ads_(engine.findSystem<AdSystem>()), unitId_(std::move(unitId)) {
    if (ads_) id_ = ads_->network().create(AdFormat::Banner, unitId_);
}
BannerView::~BannerView() {
    // Subscriptions go along with the network's object, so no handler stays listed under a dead
    // id. ads_ is a plain pointer: the ad system must outlive the view.
    if (ads_) ads_->unsubscribe(id_), ads_->network().destroy(id_);
}
void BannerView::loadAd(const AdRequest& request) {
    if (ads_) ads_->network().load(id_, unitId_, request.testDevices());
}
void BannerView::show() {
    if (ads_) ads_->network().show(id_);
}
void BannerView::hide() {
    if (ads_) ads_->network().hide(id_);
}

InterstitialAd::InterstitialAd(Engine& engine, std::string unitId)
    : ads_(engine.findSystem<AdSystem>()), unitId_(std::move(unitId)) {
    // Reads the member unitId_, since the parameter has been moved from. Without an ad system id_
    // stays 0 and is never used.
    if (ads_) id_ = ads_->network().create(AdFormat::Interstitial, unitId_);
}
InterstitialAd::~InterstitialAd() {
    if (ads_) ads_->unsubscribe(id_), ads_->network().destroy(id_);
}
void InterstitialAd::loadAd(const AdRequest& request) {
    if (ads_) ads_->network().load(id_, unitId_, request.testDevices());
}
bool InterstitialAd::isLoaded() const { return ads_ && ads_->network().isLoaded(id_); }
void InterstitialAd::show() {
    if (ads_) ads_->network().show(id_);
}
void InterstitialAd::onAdClosed(Ref<Component> owner, std::function<void()> handler) {
    if (ads_) ads_->subscribe(id_, AdEvent::Closed, owner, std::move(handler));
}

RewardBasedVideoAd::RewardBasedVideoAd(AdSystem& ads) : ads_(ads), id_(ads.network().create(AdFormat::RewardedVideo, "")) {}
// The object belongs to the ad system, so callers must not delete it or keep it beyond the
// system's life.
RewardBasedVideoAd* RewardBasedVideoAd::instance(Engine& engine) {
    AdSystem* ads = engine.findSystem<AdSystem>();
    return ads ? &ads->rewardedVideo() : nullptr;
}
// The unit is named at each load rather than at construction, so one id, with its subscriptions,
// serves different units.
void RewardBasedVideoAd::loadAd(const AdRequest& request, const std::string& unitId) {
    ads_.network().load(id_, unitId, request.testDevices());
}
bool RewardBasedVideoAd::isLoaded() const { return ads_.network().isLoaded(id_); }
void RewardBasedVideoAd::show() { ads_.network().show(id_); }
// This object drops no subscriptions itself; they end with their owner, so an owner that registers
// before each video would be called several times.
void RewardBasedVideoAd::onAdCompleted(Ref<Component> owner, std::function<void()> handler) {
    ads_.subscribe(id_, AdEvent::Completed, owner, std::move(handler));
}
void RewardBasedVideoAd::onAdClosed(Ref<Component> owner, std::function<void()> handler) {
    ads_.subscribe(id_, AdEvent::Closed, owner, std::move(handler));
}

}  // namespace platform
