// The ad layer on a headless engine: fills, failures and pacing of the simulated network,
// notifications handed from the network's thread to the main thread, and a card that takes
// the game's input and clock while it is up.
#include <gtest/gtest.h>

#include <thread>

#include "platform/ads/ads.h"
#include "platform/input/input.h"
#include "support/log_order.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

constexpr const char* kUnit = "ad-sim-pub-2024061500000001/1000000002";

class Listener : public Component {
public:
    int calls = 0;
    std::thread::id thread;
};

class AdSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.adFillRate = 1;
        engine = testing_support::makeEngine(o);
        ads = engine->findSystem<AdSystem>();
        ASSERT_NE(ads, nullptr);
        input = engine->findSystem<Input>();
        listener = engine->createObject("Listener")->addComponent<Listener>();
    }
    // Adding 0.5 rounds to the nearest frame before the cast cuts the fraction: 3.1 s is 186
    // frames even if the product falls just below that.
    void seconds(double s) { engine->runFrames(static_cast<int>(s * 60 + 0.5)); }
    std::unique_ptr<Engine> engine;
    AdSystem* ads = nullptr;
    Input* input = nullptr;
    Listener* listener = nullptr;
};

TEST_F(AdSystemTest, AnInterstitialFillsAfterTheLatencyAndItsCloseArrivesOnTheMainThread) {
    InterstitialAd ad(*engine, kUnit);
    ad.onAdClosed(Ref<Component>(listener), [&] {
        ++listener->calls;
        listener->thread = std::this_thread::get_id();
    });
    ad.loadAd(AdRequest::Builder().build());
    seconds(1.0);
    EXPECT_FALSE(ad.isLoaded());
    // Still empty after one second and filled after two: the answer takes game frames to come and
    // is not there when loadAd returns.
    seconds(1.0);
    ASSERT_TRUE(ad.isLoaded());
    ad.show();
    ASSERT_TRUE(ads->cardUp());
    ads->network().closeCard();  // not yet: the close button comes after a countdown
    EXPECT_TRUE(ads->cardUp());
    seconds(3.1);
    input->injectKey(Key::Escape, true);
    engine->runFrames(2);
    EXPECT_FALSE(ads->cardUp());
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(listener->thread, std::this_thread::get_id());
    EXPECT_FALSE(ad.isLoaded()) << "an interstitial is shown once";
}

TEST_F(AdSystemTest, LoadsThatCannotFillFailWithOneLineEach) {
    struct Case { std::string unit; float fillRate; std::string line; };
    for (const Case& c : {Case{"", 1, "ads: a load failed (no ad unit id)"},
                          Case{"banner-1", 1, "ads: a load failed (not an ad unit id: banner-1)"},
                          Case{kUnit, 0, "ads: a load failed (no fill)"}}) {
        ads->network().settings().fillRate = c.fillRate;
        // Cleared so that a line from the previous case cannot satisfy this one.
        engine->log().clear();
        InterstitialAd ad(*engine, c.unit);
        ad.loadAd(AdRequest::Builder().build());
        seconds(2);
        EXPECT_FALSE(ad.isLoaded()) << c.unit;
        EXPECT_TRUE(testing_support::linesInOrder(engine->log().lines(), {c.line}));
    }
}

TEST_F(AdSystemTest, ANotificationForAGoneSubscriberIsDropped) {
    InterstitialAd ad(*engine, kUnit);
    GameObject* scene = engine->createObject("SceneThing");
    auto* gone = scene->addComponent<Listener>();
    // A local counter rather than a field of the component, since the component is gone when the
    // count is read.
    int calls = 0;
    ad.onAdClosed(Ref<Component>(gone), [&] { ++calls; });
    ad.loadAd(AdRequest::Builder().build());
    seconds(2);
    ad.show();
    // Removed between show and close, so the subscription was valid when made and has lost its
    // owner by the time the close arrives.
    engine->remove(*scene);
    seconds(3.1);
    ads->network().closeCard();
    engine->runFrames(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(AdSystemTest, TheNetworkPacesInterstitials) {
    ads->network().settings().interstitialPacing = 30;
    ads->network().initialize("3265012", true);
    seconds(2);
    ASSERT_TRUE(ads->network().isReady("video"));
    ads->network().show("video");
    seconds(3.1);
    ads->network().closeCard();
    engine->runFrames(1);
    EXPECT_FALSE(ads->network().isReady("video"));
    // The pause runs from the show, not the close: 3.1 s of card and 27 s here make just over the
    // 30 s set above, while only 27 s have passed since closing.
    seconds(27);
    EXPECT_TRUE(ads->network().isReady("video"));
    EXPECT_TRUE(ads->network().isReady("banner")) << "banners are not paced";
}

TEST_F(AdSystemTest, ACardTakesTheGamesInputAndClockAndGivesThemBack) {
    engine->time().timeScale = 0.5f;
    ads->network().initialize("3265012", true);
    seconds(2);
    ads->network().show("video");
    input->injectKey(Key::Space, true);
    input->injectTouch(3, TouchPhase::Began, {640, 360});
    engine->runFrames(1);
    EXPECT_FALSE(input->key(Key::Space));
    EXPECT_TRUE(input->touches().empty());
    // The clock is checked a frame later than the input, once the card's hold on the time scale
    // shows in deltaTime too.
    engine->runFrames(1);
    EXPECT_EQ(engine->time().timeScale, 0);
    EXPECT_EQ(engine->time().deltaTime, 0);
    seconds(3.1);
    // A tap on the close button, in the lower-left coordinates touches use.
    Rect close = *ads->closeButton();
    // The button's rectangle measures y from the top, so y is flipped: on a screen 720 high, a
    // centre at 52 is tapped at 668.
    Vec2 at{close.center().x, input->screenHeight() - close.center().y};
    input->injectTouch(4, TouchPhase::Began, at);
    engine->runFrames(1);
    input->injectTouch(4, TouchPhase::Ended, at);
    engine->runFrames(2);
    EXPECT_FALSE(ads->cardUp());
    // The scale comes back as the 0.5 set before the card, not as a plain 1.
    EXPECT_EQ(engine->time().timeScale, 0.5f);
}

}  // namespace
