// The gold shop, its doors and the gold label, through the real buttons and the real store.
#include "tests/game/armory/armory_fixture.h"

#include "game/armory/armory.h"
#include "platform/ads/ads.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"

namespace {

// The open tab's button is tinted green and the other one white.
const platform::Color kGreen{0, 1, 0, 1};
const platform::Color kWhite{1, 1, 1, 1};

class Shop : public ArmoryTest {
protected:
    platform::Color tab(int i) {
        return object("Canvas/Tabs/Tab" + std::to_string(i)).getComponent<platform::Sprite>()->color;
    }
    // Checks both pages and both tabs, so a switch that shows one page without hiding the other,
    // or leaves a tab's colour behind, fails.
    void expectPacksOpen() {
        EXPECT_TRUE(shown("Canvas/Pages/Packs"));
        EXPECT_FALSE(shown("Canvas/Pages/Free"));
        EXPECT_EQ(tab(1), kGreen);
        EXPECT_EQ(tab(0), kWhite);
    }
    int storedGold() { return stored().gold; }
};

// The weapon screen's door stores 0 and the free-gold scene's Back stores 1. The shop must open on
// the packs after either, so the stored number does not choose the page.
TEST_F(Shop, OpensOnTabOneWhicheverDoorStoredWhichTab) {
    open("weapon");
    click("Canvas/ToShop");
    ASSERT_EQ(engine->activeSceneName(), "shop");
    EXPECT_EQ(engine->prefs().getInt("ShopState"), 0);
    engine->runFrames(1);
    expectPacksOpen();

    click("Canvas/Tabs/Tab0");
    click("Canvas/Pages/Free/ToVideo");
    ASSERT_EQ(engine->activeSceneName(), "freegold");
    click("Canvas/Back");
    ASSERT_EQ(engine->activeSceneName(), "shop");
    EXPECT_EQ(engine->prefs().getInt("ShopState"), 1);
    engine->runFrames(1);
    expectPacksOpen();
}

TEST_F(Shop, TabButtonsSwitchPagesAndANumberThatIsNoTabChangesNothing) {
    open("shop");
    click("Canvas/Tabs/Tab0");
    EXPECT_TRUE(shown("Canvas/Pages/Free"));
    EXPECT_FALSE(shown("Canvas/Pages/Packs"));
    EXPECT_EQ(tab(0), kGreen);
    // Sent as a message because the tabs' own buttons carry 0 and 1. Tab 0 was opened first: a
    // fall back to the opening tab 1 would show, where on tab 1 it would pass unnoticed.
    engine->sendMessage(object("Shop"), "TOBTNSELECT", 2);
    engine->runFrames(2);
    EXPECT_TRUE(shown("Canvas/Pages/Free"));
    EXPECT_EQ(tab(0), kGreen);
    EXPECT_EQ(tab(1), kWhite);
    click("Canvas/Back");
    EXPECT_EQ(engine->activeSceneName(), "main");
}

// Pack 2 adds 15,000 to the 500. The store is read before Back is pressed, so the save must come
// with the purchase and not with leaving the screen.
TEST_F(Shop, APackCreditsItsGoldAndSavesAndTheLabelFollowsWithinAFrame) {
    record().gold = 500;
    store();
    open("shop");
    click("Canvas/Pages/Packs/Pack2");
    EXPECT_EQ(record().gold, 15500);
    EXPECT_EQ(storedGold(), 15500);
    EXPECT_EQ(text("Canvas/GoldCounter/Value"), "15500");
    click("Canvas/Back");
    EXPECT_EQ(onDisk().gold, 15500);
}

TEST_F(Shop, APackOnABalanceNearTheTopSaturatesInsteadOfTurningNegative) {
    // This is 3,647 below the largest 32-bit signed integer, less than the pack adds, so a plain
    // sum would overflow.
    record().gold = 2147480000;
    store();
    open("shop");
    click("Canvas/Pages/Packs/Pack3");
    EXPECT_EQ(record().gold, 2147483647);
    EXPECT_EQ(storedGold(), 2147483647);
    EXPECT_EQ(text("Canvas/GoldCounter/Value"), "2147483647");
}

TEST_F(Shop, ANumberThatIsNoPackAddsNothingButStillSaves) {
    open("shop");
    record().gold = 777;  // changed, not yet saved
    // Nothing is added for 4, but the 777 that so far stood only in the record reaches the store,
    // which shows that the save ran.
    engine->sendMessage(object("Shop"), "GETGOLD", 4);
    EXPECT_EQ(record().gold, 777);
    EXPECT_EQ(storedGold(), 777);
}

// The record is changed directly, with no purchase or message, so the label has to read the
// balance itself within one frame. A debt keeps its minus sign and is not shown as 0.
TEST_F(Shop, TheGoldLabelShowsTheBalanceOnEveryScreenIncludingBelowZero) {
    for (const char* scene : {"main", "weapon", "char", "shop", "freegold"}) {
        SCOPED_TRACE(scene);
        open(scene);
        record().gold = -25;
        engine->runFrames(1);
        EXPECT_EQ(text("Canvas/GoldCounter/Value"), "-25");
        record().gold = 1234;
        engine->runFrames(1);
        EXPECT_EQ(text("Canvas/GoldCounter/Value"), "1234");
    }
}

// Every screen of the armory, and the menu with its gold, draws its UI in one batch of the UI
// atlas: sliced sprites, text, bars and plain panels alike.
TEST_F(Shop, EachArmoryScreenDrawsItsUiAsOneBatchOfTheAtlas) {
    auto* renderer = engine->findSystem<platform::Renderer>();
    ASSERT_NE(renderer, nullptr);
    const platform::Texture* overlayFont = renderer->texture(platform::kGuiFontTexture).get();
    for (const char* scene : {"main", "weapon", "char", "shop", "freegold"}) {
        SCOPED_TRACE(scene);
        open(scene);
        engine->runFrames(1);
        std::vector<const platform::Texture*> ui;
        // One entry is kept per batch, not per texture, so two batches of the same atlas would
        // also fail the count of one. The overlay font's batches are left out of it.
        for (const platform::ScreenBatch& b : renderer->screenFrame().batches)
            if (b.texture != overlayFont) ui.push_back(b.texture);
        ASSERT_EQ(ui.size(), 1u);
        EXPECT_EQ(ui[0], &renderer->uiAtlas().texture());
    }
}

// The free-gold scene offers the second ad service's rewarded video; its gold comes only from
// the service's completed notice, through the ad layer.
class FreeGold : public ArmoryTest {
protected:
    // The fill rate is set before the base SetUp runs, and the ad system is looked up after it,
    // since the lookup needs the engine.
    void SetUp() override {
        adFillRate = 1;
        ArmoryTest::SetUp();
        ads = engine->findSystem<platform::AdSystem>();
        ASSERT_NE(ads, nullptr);
    }
    // Counts 60 frames to a second and rounds to the nearest: 2 seconds are 120 frames.
    void seconds(double s) { engine->runFrames(static_cast<int>(s * 60 + 0.5)); }
    // Needs a close button on the screen, as its rectangle is dereferenced unchecked. The
    // rectangle and the touch measure y from opposite edges, hence the flip: on a 720 high screen
    // a centre at 700 is touched at 20. Press and release fall in separate frames under the same
    // finger number.
    void tapClose() {
        auto* input = engine->findSystem<platform::Input>();
        platform::Rect close = *ads->closeButton();
        platform::Vec2 at{close.center().x, input->screenHeight() - close.center().y};
        input->injectTouch(5, platform::TouchPhase::Began, at);
        engine->runFrames(1);
        input->injectTouch(5, platform::TouchPhase::Ended, at);
        engine->runFrames(2);
    }
    platform::AdSystem* ads = nullptr;
};

TEST_F(FreeGold, TheWatchButtonShowsTheVideoOnceLoadedAndAVideoWatchedToTheEndAdds1000) {
    record().gold = 40;
    store();
    open("freegold");
    click("Canvas/Watch");
    EXPECT_FALSE(ads->cardUp()) << "nothing is loaded yet: the press starts a load";
    seconds(2);
    click("Canvas/Watch");
    ASSERT_TRUE(ads->cardUp());
    EXPECT_EQ(ads->network().card()->format, platform::AdFormat::RewardedVideo);
    EXPECT_EQ(record().gold, 40) << "nothing for pressing";
    // Long enough for the video to complete. The gold is there while the card is still up, so
    // closing the card is not what pays.
    seconds(16);
    EXPECT_EQ(record().gold, 1040);
    EXPECT_EQ(stored().gold, 1040);
    EXPECT_EQ(loggedLines("gold ledger: +1000 video, balance 1040"), 1);
    tapClose();
    EXPECT_FALSE(ads->cardUp());
    engine->runFrames(1);
    EXPECT_EQ(text("Canvas/GoldCounter/Value"), "1040");
    EXPECT_EQ(onDisk().gold, 1040);
}

TEST_F(FreeGold, AVideoClosedEarlyAddsNothing) {
    open("freegold");
    int before = record().gold;
    seconds(6);  // the first video loads on its own a few seconds after the start
    click("Canvas/Watch");
    ASSERT_TRUE(ads->cardUp());
    // Too short for the video to complete, though the close button is already there to tap.
    seconds(5);
    tapClose();
    EXPECT_FALSE(ads->cardUp());
    EXPECT_EQ(record().gold, before);
    EXPECT_EQ(stored().gold, before);
    // The prefix matches a credit of any size, so a partial reward would be found too.
    EXPECT_FALSE(logged("gold ledger: +"));
}

}  // namespace
