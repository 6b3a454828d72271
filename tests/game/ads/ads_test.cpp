// The two ad services' components in the real start scene and main menu, with a real store:
// the free-gold video and its 1000 gold, test ads, a second manager, and the hunt's
// interstitials.
#include <gtest/gtest.h>

#include "game/ads/ads.h"
#include "game/hunt/hunt.h"
#include "game/save/save.h"
#include "platform/ads/ads.h"
#include "support/ad_card.h"
#include "support/log_order.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

// Each test gets its own engine and temporary store, starts in the start scene, and works the ads
// through the live AdsManager and a button object made here. Time passes only when a test runs
// frames, so every wait is a set number of frames.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.dataDir = dir.path();
        // Every request to the simulated network is filled, so a missing ad is never down to
        // chance.
        o.adFillRate = 1;
        engine = testing_support::makeEngine(o);
        ads = engine->findSystem<AdSystem>();
        // With the pacing on, an interstitial soon after another is refused; the lost hunt's test
        // needs two within seconds.
        ads->network().settings().interstitialPacing = 0;
        ASSERT_TRUE(engine->loadSceneNow("start").ok());
        engine->runFrames(1);
        data = Singleton<DataManager>::Instance(*engine);
        // The manager comes from the start scene, so it can be read only once that scene is
        // loaded.
        manager = AdsManager::instance.get();
        ASSERT_NE(manager, nullptr);
        button = engine->createObject("FreeGold");
        button->addComponent<ShowVideoAd>();
        button->markSurviveSceneChanges();  // the start scene moves on to the range
    }
    void TearDown() override { Game::counters(*engine).game_state = Game::kPlaying; }
    // Sixty frames to the second; the added half rounds to the nearest frame, so 15.5 s runs 930
    // frames.
    void seconds(double s) { engine->runFrames(static_cast<int>(s * 60 + 0.5)); }
    // Counts requests made, not videos filled; tests compare it before and after a step.
    int videoLoads() {
        int n = 0;
        for (const auto& l : ads->network().loads()) n += l.format == AdFormat::RewardedVideo;
        return n;
    }
    // Sends the button's message directly, without going through touch input or the UI.
    void pressFreeGold() { engine->sendMessage(*button, "ViewVideo"); }
    void tapClose() { ASSERT_TRUE(testing_support::tapAdClose(*engine)); }
    // The video loaded and on screen.
    void showVideo() {
        seconds(6);  // the first load starts 4 s after activation and fills 1.5 s later
        pressFreeGold();
        ASSERT_TRUE(ads->cardUp());
        ASSERT_EQ(ads->network().card()->format, AdFormat::RewardedVideo);
    }

    // Declared before the engine so that it is destroyed after it: the data folder outlives the
    // engine using it.
    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
    AdSystem* ads = nullptr;
    DataManager* data = nullptr;
    AdsManager* manager = nullptr;
    GameObject* button = nullptr;
};

TEST_F(AdsTest, APressBeforeTheFirstLoadStartsOneAndTheNextPressShowsTheVideo) {
    pressFreeGold();
    EXPECT_FALSE(ads->cardUp());
    EXPECT_EQ(videoLoads(), 1);
    // Long enough for the 1.5 s fill, yet short of the automatic load at 4 s, so the video shown
    // is the one the press asked for.
    seconds(2);
    pressFreeGold();
    EXPECT_TRUE(ads->cardUp());
}

TEST_F(AdsTest, AVideoWatchedToTheEndGrantsExactly1000SavedAndANewLoadStarts) {
    int before = data->gameData.gold;
    showVideo();
    int loads = videoLoads();
    seconds(15.5);
    EXPECT_TRUE(ads->network().card()->completed);
    // The card is still up here: the gold comes, and is stored, when the video completes, and
    // closing it adds nothing more.
    EXPECT_EQ(data->gameData.gold, before + 1000);
    EXPECT_EQ(testing_support::storedGold(*data), before + 1000);
    tapClose();
    EXPECT_FALSE(ads->cardUp());
    EXPECT_EQ(videoLoads(), loads + 1);
    EXPECT_EQ(testing_support::storedGold(*data), before + 1000);
}

TEST_F(AdsTest, AVideoClosedEarlyGrantsNothingAndANewLoadStarts) {
    int before = data->gameData.gold;
    showVideo();
    int loads = videoLoads();
    // Late enough for the card to accept the close, but before the video completes.
    seconds(5);
    tapClose();
    EXPECT_FALSE(ads->cardUp());
    EXPECT_EQ(data->gameData.gold, before);
    EXPECT_EQ(testing_support::storedGold(*data), before);
    EXPECT_EQ(videoLoads(), loads + 1);
}

TEST_F(AdsTest, AFaultyServiceSayingCompletedTwiceGrantsOnce) {
    ads->network().settings().repeatCompletion = true;
    int before = data->gameData.gold;
    showVideo();
    seconds(16);
    tapClose();
    // Checked after the close, so a repeated completion before or during it would show as 2000.
    EXPECT_EQ(data->gameData.gold, before + 1000);
}

TEST_F(AdsTest, ASecondManagerStaysIdleSoAVideoGrantsOnce) {
    engine->log().clear();
    GameObject* second = engine->createObject("Ads2");
    // No frame runs before the log is read, so the second manager must step aside while it is
    // being added.
    second->addComponent<AdsManager>()->ShowTestAds = true;
    EXPECT_TRUE(testing_support::linesInOrder(engine->log().lines(), {"ads: a second AdsManager on 'Ads2' stays idle"}));
    int before = data->gameData.gold;
    showVideo();
    seconds(16);
    EXPECT_EQ(data->gameData.gold, before + 1000);
}

TEST_F(AdsTest, TestAdsUseTheTestUnitsAndTheTwoTestDevicesWhateverTheIds) {
    // Nothing here turns test ads on: the test relies on the start scene's manager having them on
    // already.
    manager->bannerID = manager->interstitialID = manager->rewardedVideoID = "anything";
    manager->showBannerAd();
    manager->loadInterstitialAd();
    manager->LoadVideoAD();
    const char* units[] = {kTestBannerUnit, kTestInterstitialUnit, kTestRewardedVideoUnit};
    int seen[3] = {0, 0, 0};
    for (const auto& l : ads->network().loads()) {
        // The format's number indexes both arrays, so they must keep the enum's order: banner,
        // interstitial, rewarded video.
        int f = static_cast<int>(l.format);
        EXPECT_EQ(l.unitId, units[f]);
        EXPECT_EQ(std::string(units[f]).size(), 38u);
        ASSERT_EQ(l.testDevices.size(), 2u);
        EXPECT_EQ(l.testDevices[0], kEmulatorDevice);
        EXPECT_EQ(l.testDevices[1].size(), 32u);
        EXPECT_EQ(l.testDevices[1].find_first_not_of("0123456789abcdef"), std::string::npos) << l.testDevices[1];
        ++seen[f];
    }
    // Without this, a format that was never requested would pass the loop unnoticed.
    for (int n : seen) EXPECT_GE(n, 1);
    seconds(2);
    EXPECT_EQ(ads->network().bannersShown(), std::vector<std::string>{kTestBannerUnit});
}

TEST_F(AdsTest, WithoutTestAdsTheConfiguredUnitsAreAskedAndAnEmptyOneFailsInOneLine) {
    manager->ShowTestAds = false;
    manager->rewardedVideoID = "";
    engine->log().clear();
    manager->loadInterstitialAd();
    manager->LoadVideoAD();
    seconds(2);
    const auto& loads = ads->network().loads();
    // The interstitial was asked for first and the video last, so they are the last two entries.
    // The two seconds end before the automatic video load, which could shift them.
    EXPECT_EQ(loads[loads.size() - 2].unitId, "ad-sim-pub-2024061500000001/1000000002");
    EXPECT_TRUE(loads.back().testDevices.empty());
    EXPECT_TRUE(testing_support::linesInOrder(engine->log().lines(), {"ads: a load failed (no ad unit id)"}));
    pressFreeGold();
    EXPECT_FALSE(ads->cardUp());
}

TEST_F(AdsTest, ALostHuntAsksForTheInterstitialOnceAndAgainOnRestartInALaterScene) {
    ASSERT_TRUE(engine->loadSceneNow("main").ok());  // the menu activates the first service's AdManager
    engine->runFrames(1);
    ASSERT_TRUE(engine->loadSceneNow("range").ok());  // the menu, and its AdManager, are gone
    // Gives the first service time to fill its interstitial before the hunt is lost.
    seconds(2);
    Game::counters(*engine).game_state = Game::kGameOver;
    // The state stays lost for sixty frames, and the count must still be one.
    seconds(1);
    EXPECT_EQ(ads->network().shown(AdFormat::Interstitial), 1);
    // The close is accepted only after the card has been up for a few seconds.
    seconds(3);
    tapClose();
    ASSERT_FALSE(ads->cardUp());
    GameObject* game = engine->world().find("Game");
    ASSERT_NE(game, nullptr);
    engine->sendMessage(*game, "restart_scene");
    engine->runFrames(1);
    EXPECT_EQ(ads->network().shown(AdFormat::Interstitial), 2);
}

}  // namespace
