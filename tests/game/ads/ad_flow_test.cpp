// The first ad service as a player meets it on the real scenes, headless: its banner on the main
// menu reached from the first scene, an interstitial over a mission hunt's end form and another
// over the loading screen an exit leads to, and the network's pacing between two of them.
#include <algorithm>

#include "game/hunt/hunt.h"
#include "platform/ads/ads.h"
#include "support/ad_card.h"
#include "tests/game/menu/menu_fixture.h"

using namespace platform;

namespace {

class AdFlowTest : public MenuTest {
protected:
    AdFlowTest() { adFillRate = 1; }
    void SetUp() override {
        MenuTest::SetUp();
        ads = engine->findSystem<AdSystem>();
        ASSERT_NE(ads, nullptr);
    }
    void TearDown() override { Game::counters(*engine).game_state = Game::kPlaying; }
    void seconds(double s) { engine->runFrames(static_cast<int>(s * 60 + 0.5)); }
    // The main menu once, whose AdManager starts the first service; it fills 1.5 s later.
    void toMenu() {
        boot();
        open("main");
        seconds(2);
    }
    // Mission stage 0 through its loading screen.
    ::testing::AssertionResult toMission() {
        prefs().setInt("mode", 1);
        prefs().setInt("stage", 0);
        open("loading_tomission");
        return reach("game_mission");
    }
    // The hunt ends as the game ends it: the stage clears it 3 s after its kill target is met,
    // a monster at the dead line loses it. The end form and its interstitial follow.
    void end(int state) {
        if (state == Game::kCleared) Game::counters(*engine).killed_mon = engine->world().findComponent<hunting_ammo>()->killTarget();
        else Game::counters(*engine).game_state = state;
        for (int n = 0; n < 5 * 60 && Game::counters(*engine).game_state != state; ++n) engine->runFrames(1);
        engine->runFrames(1);
        ASSERT_EQ(Game::counters(*engine).game_state, state);
    }
    // The end form's card, closed once it may be.
    void closeEndCard() {
        ASSERT_TRUE(ads->cardUp()) << "the end form's interstitial";
        seconds(3.1);
        ASSERT_TRUE(testing_support::tapAdClose(*engine));
        ASSERT_FALSE(ads->cardUp());
    }
    // A finger on the widget through the path a player's takes (input, then the UI bridge), so
    // the button's message comes inside the frame, after the ad layer has had the frame's input.
    void press(const std::string& path) {
        ui->refresh();
        Vec2 c = widget(path).getComponent<UiVisual>()->placedRect().center();
        Vec2 at{c.x, static_cast<float>(input->screenHeight()) - c.y};  // touches: lower-left origin
        input->injectTouch(7, TouchPhase::Began, at);
        engine->runFrames(1);
        input->injectTouch(7, TouchPhase::Ended, at);
        engine->runFrames(1);
    }
    // The banner's 320 x 50 at the bottom centre of the screen, in this frame's ad layer.
    bool bannerDrawn() const {
        Rect want{input->screenWidth() / 2.0f - 160, input->screenHeight() - 50.0f, 320, 50};
        const auto& list = ads->drawList().commands;
        return std::any_of(list.begin(), list.end(),
                           [&](const DrawCommand& c) { return c.kind == DrawCommand::Kind::Quad && c.rect == want; });
    }
    int interstitials() const { return ads->network().shown(AdFormat::Interstitial); }

    AdSystem* ads = nullptr;
};

TEST_F(AdFlowTest, TheBannerShowsAtTheBottomCentreOfTheMainMenuReachedFromTheFirstScene) {
    boot();
    ASSERT_TRUE(reach("promotion"));
    ASSERT_TRUE(reach("logo", 9));  // offline, the promotion screen moves on within 8 s
    ASSERT_TRUE(reach("main"));
    EXPECT_TRUE(ads->network().bannerShown().empty()) << "the service has not filled it yet";
    seconds(2);
    EXPECT_EQ(ads->network().bannerShown(), "banner");
    EXPECT_TRUE(bannerDrawn());
    tap("Canvas/Normal/Missions");
    ASSERT_TRUE(reach("stage_select", 0.1));
    EXPECT_TRUE(bannerDrawn()) << "nothing hides it: the other menus keep it";
}

// The end form's card is closed, the exit shows a second card over the loading screen, and once
// that one is closed the loading screen goes on and loads the hunt.
TEST_F(AdFlowTest, ALoadingScreenUnderAnAdCardLoadsTheHuntOnceTheCardIsClosed) {
    struct Case {
        int end;
        const char* exit;  // on the end form
    };
    const Case cases[] = {{Game::kGameOver, "GameOverForm/Card/Restart"}, {Game::kCleared, "GameClearForm/Card/Next"}};
    ads->network().settings().interstitialPacing = 0;  // two cards in a row
    toMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exit);
        ASSERT_TRUE(toMission());
        end(c.end);
        closeEndCard();
        press(std::string("Hunt/Canvas/") + c.exit);
        ASSERT_EQ(engine->activeSceneName(), "loading_tomission");
        ASSERT_TRUE(ads->cardUp()) << "the exit's interstitial";
        seconds(5);
        EXPECT_EQ(engine->activeSceneName(), "loading_tomission") << "the card holds the clock";
        ASSERT_TRUE(testing_support::tapAdClose(*engine));
        EXPECT_TRUE(reach("game_mission", 2)) << "the loading screen runs again once the card is gone";
    }
}

// After the end form's card closes, Try again and the next losses within a minute show none
// (the loading screen simply loads the hunt); a minute after the close the next one shows.
TEST_F(AdFlowTest, AfterAnInterstitialClosesTheNextIsRefusedForAMinuteAndOfferedAfter) {
    toMenu();
    ASSERT_TRUE(toMission());
    end(Game::kGameOver);
    closeEndCard();
    const double closed = engine->time().unscaledTime;
    press("Hunt/Canvas/GameOverForm/Card/Restart");
    EXPECT_FALSE(ads->cardUp()) << "Try again right after the card";
    ASSERT_TRUE(reach("game_mission", 2));
    end(Game::kGameOver);
    EXPECT_FALSE(ads->cardUp()) << "the next loss within the minute";
    seconds(closed + 59.5 - engine->time().unscaledTime);
    press("Hunt/Canvas/GameOverForm/Card/Restart");
    EXPECT_FALSE(ads->cardUp()) << "Try again 59.5 s after the close";
    ASSERT_TRUE(reach("game_mission", 2));
    ASSERT_GT(engine->time().unscaledTime, closed + 60);
    end(Game::kGameOver);
    EXPECT_TRUE(ads->cardUp()) << "the first loss after the minute";
    EXPECT_EQ(interstitials(), 2);
}

// The free-gold screen says when its button will show a video: "Loading a video…" with a
// turning spinner until the video has loaded, the offer once it has, and the wait again after a
// video closes, until the next one is in.
TEST_F(AdFlowTest, TheFreeGoldButtonSaysItIsLoadingUntilAVideoIsReady) {
    boot();
    open("freegold");
    EXPECT_TRUE(shown("Canvas/Watch/Loading"));
    EXPECT_TRUE(shown("Canvas/Later"));
    EXPECT_FALSE(shown("Canvas/Watch/Caption"));
    EXPECT_EQ(widget("Canvas/Watch/Loading/Text").getComponent<Label>()->text, "Loading a video…");
    auto dot = [&] { return widget("Canvas/Watch/Loading/Spinner/Dot0").getComponent<Sprite>()->color; };
    const Color before = dot();
    seconds(0.5);
    EXPECT_NE(dot(), before) << "the spinner turns";

    for (int n = 0; n < 10 * 60 && shown("Canvas/Watch/Loading"); ++n) engine->runFrames(1);
    EXPECT_TRUE(shown("Canvas/Watch/Caption")) << "the video is in: the offer shows";
    EXPECT_FALSE(shown("Canvas/Later"));
    press("Canvas/Watch");
    ASSERT_TRUE(ads->cardUp());
    EXPECT_EQ(ads->network().card()->format, AdFormat::RewardedVideo);
    seconds(5);
    ASSERT_TRUE(testing_support::tapAdClose(*engine));
    engine->runFrames(1);
    EXPECT_TRUE(shown("Canvas/Watch/Loading")) << "the next video is on its way";
    seconds(2);
    EXPECT_TRUE(shown("Canvas/Watch/Caption"));
}

}  // namespace
