// The ad layer on a headless engine: fills, failures and pacing of the simulated network,
// notifications handed from the network's thread to the main thread, and a card that takes
// the game's input and clock while it is up.
#include <gtest/gtest.h>

#include <thread>

#include "platform/ads/ads.h"
#include "platform/input/input.h"
#include "support/ad_card.h"
#include "support/log_order.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

// Steps a headless engine frame by frame against the simulated ad network and checks when ads
// load, show, close and notify. Tests go either through InterstitialAd, with load, wait, show and
// close in that order, or straight to the network by placement name. Waiting means running frames,
// so latency, countdown and pacing pass without real delays. The engine built for each test is
// shared by the ad system, the input and the listener.
constexpr const char* kUnit = "ad-sim-pub-2024061500000001/1000000002";

// Stands for the game component that subscribes to an ad. Callbacks are registered with a Ref to
// it, and it records how often and on which thread they ran.
class Listener : public Component {
public:
    int calls = 0;
    std::thread::id thread;
};

class AdSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        // Every valid load fills, so no test depends on chance; the test of failed loads changes
        // the rate itself.
        o.adFillRate = 1;
        engine = testing_support::makeEngine(o);
        ads = engine->findSystem<AdSystem>();
        ASSERT_NE(ads, nullptr);
        input = engine->findSystem<Input>();
        listener = engine->createObject("Listener")->addComponent<Listener>();
    }
    // Converts seconds to frames at 60 a second. Adding 0.5 before the cast rounds to the nearest
    // frame: 0.6 s is 36 frames even if the product comes out just below 36.
    void seconds(double s) { engine->runFrames(static_cast<int>(s * 60 + 0.5)); }
    std::unique_ptr<Engine> engine;
    // These three point into the engine above, which owns them, and must not be used after it is
    // gone.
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
    // Still loading after one second and loaded after two, so the latency has to lie between them.
    seconds(1.0);
    EXPECT_FALSE(ad.isLoaded());
    seconds(1.0);
    ASSERT_TRUE(ad.isLoaded());
    ad.show();
    ASSERT_TRUE(ads->cardUp());
    ads->network().closeCard();  // not yet: the close button comes after a countdown
    EXPECT_TRUE(ads->cardUp());
    // Just past the countdown, so the Escape press is now allowed to close the card.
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
        // The first two cases keep a rate of 1, so only the unit id can make them fail; the third
        // has a good id and a rate of 0.
        ads->network().settings().fillRate = c.fillRate;
        // Clearing first ensures that the line found below comes from this case's load.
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
    int calls = 0;
    ad.onAdClosed(Ref<Component>(gone), [&] { ++calls; });
    ad.loadAd(AdRequest::Builder().build());
    seconds(2);
    ad.show();
    // The subscriber goes while the card is up: after it subscribed, but before there is a close
    // to report.
    engine->remove(*scene);
    seconds(3.1);
    ads->network().closeCard();
    engine->runFrames(2);
    EXPECT_EQ(calls, 0);
}

// Real networks pace interstitials from the close of the last one, on their own clock: a card
// left up a long while still leaves a full minute before the next.
TEST_F(AdSystemTest, TheNetworkOffersTheNextInterstitialAMinuteAfterTheLastOneClosed) {
    ads->network().initialize("3265012", true);
    seconds(2);
    ASSERT_TRUE(ads->network().isReady("video"));
    ads->network().show("video");
    EXPECT_FALSE(ads->network().isReady("video")) << "not while a card is up";
    // Longer than the one minute pace. If pacing ran from the show, the next ad would be ready as
    // soon as this card closed.
    seconds(70);
    ads->network().closeCard();
    engine->runFrames(1);
    EXPECT_FALSE(ads->network().isReady("video"));
    EXPECT_TRUE(ads->network().isReady("banner")) << "banners are not paced";
    // With the frame above this makes 3571 frames since the close, short of the 3600 in a minute.
    // The 36 frames of the later 0.6 s bring it to 3607.
    seconds(59.5);
    EXPECT_FALSE(ads->network().isReady("video"));
    ads->network().show("video");
    EXPECT_FALSE(ads->cardUp()) << "a show within the minute is refused";
    seconds(0.6);
    EXPECT_TRUE(ads->network().isReady("video"));
    ads->network().show("video");
    EXPECT_TRUE(ads->cardUp());
}

TEST_F(AdSystemTest, ACardTakesTheGamesInputAndClockAndGivesThemBack) {
    engine->time().setTimeScale(0.5f);
    ads->network().initialize("3265012", true);
    seconds(2);
    ads->network().show("video");
    // Injected after the card went up, so neither the key nor the touch may reach the game.
    input->injectKey(Key::Space, true);
    input->injectTouch(3, TouchPhase::Began, {640, 360});
    engine->runFrames(1);
    EXPECT_FALSE(input->key(Key::Space));
    EXPECT_TRUE(input->touches().empty());
    engine->runFrames(1);
    EXPECT_EQ(engine->time().timeScale(), 0);
    EXPECT_EQ(engine->time().deltaTime, 0);
    // The countdown runs out although the game's time scale is 0, so it cannot depend on the
    // scaled clock.
    seconds(3.1);
    ASSERT_TRUE(testing_support::tapAdClose(*engine));
    EXPECT_FALSE(ads->cardUp());
    EXPECT_EQ(engine->time().timeScale(), 0.5f);
}

// A card keeps no scale of its own: what was asked for while it was up (a loading screen's 1)
// is in force once it closes, and a hunt's hold outlasts it.
TEST_F(AdSystemTest, AClosedCardLeavesTheScaleLastAskedForUnlessAnotherHoldLasts) {
    struct Case {
        bool huntHolds;
        float askedUnderCard, afterClose;
    };
    const Case cases[] = {{false, 1, 1}, {false, 0.25f, 0.25f}, {true, 1, 0}};
    // Without pacing the three cards can follow each other at once instead of a minute apart.
    ads->network().settings().interstitialPacing = 0;
    ads->network().initialize("3265012", true);
    seconds(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.huntHolds << " " << c.askedUnderCard);
        engine->time().setTimeScale(0.5f);
        if (c.huntHolds) engine->time().holdTimeScale(GameTime::kHunt);
        ads->network().show("video");
        engine->runFrames(1);
        ASSERT_TRUE(ads->cardUp());
        // The new scale is accepted but not yet in force: deltaTime stays 0 as long as the card is
        // up.
        engine->time().setTimeScale(c.askedUnderCard);
        engine->runFrames(1);
        EXPECT_EQ(engine->time().deltaTime, 0);
        seconds(3.1);
        ASSERT_TRUE(testing_support::tapAdClose(*engine));
        // In the third case 1 was asked for, but the hunt's hold keeps the scale at 0 after the
        // close; the release below then brings out the 1.
        EXPECT_EQ(engine->time().timeScale(), c.afterClose);
        // Also runs in the cases that took no hold, where it must change nothing.
        engine->time().releaseTimeScale(GameTime::kHunt);
        EXPECT_EQ(engine->time().timeScale(), c.askedUnderCard);
    }
}

}  // namespace
