// The gold shop, its doors and the gold label, through the real buttons and the real store.
#include "tests/game/armory/armory_fixture.h"

#include "game/armory/armory.h"
#include "platform/prefs/prefs.h"

namespace {

const platform::Color kGreen{0, 1, 0, 1};
const platform::Color kWhite{1, 1, 1, 1};

class Shop : public ArmoryTest {
protected:
    platform::Color tab(int i) {
        return object("Canvas/Tabs/Tab" + std::to_string(i)).getComponent<platform::Sprite>()->color;
    }
    void expectPacksOpen() {
        EXPECT_TRUE(shown("Canvas/Pages/Packs"));
        EXPECT_FALSE(shown("Canvas/Pages/Free"));
        EXPECT_EQ(tab(1), kGreen);
        EXPECT_EQ(tab(0), kWhite);
    }
    int storedGold() { return stored().gold; }
};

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
    engine->sendMessage(object("Shop"), "TOBTNSELECT", 2);
    engine->runFrames(2);
    EXPECT_TRUE(shown("Canvas/Pages/Free"));
    EXPECT_EQ(tab(0), kGreen);
    EXPECT_EQ(tab(1), kWhite);
    click("Canvas/Back");
    EXPECT_EQ(engine->activeSceneName(), "main");
}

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

TEST_F(Shop, ANumberThatIsNoPackAddsNothingButStillSaves) {
    open("shop");
    record().gold = 777;  // changed, not yet saved
    engine->sendMessage(object("Shop"), "GETGOLD", 4);
    EXPECT_EQ(record().gold, 777);
    EXPECT_EQ(storedGold(), 777);
}

TEST_F(Shop, TheGoldLabelShowsTheBalanceOnEveryScreenIncludingBelowZero) {
    for (const char* scene : {"weapon", "char", "shop", "freegold"}) {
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

}  // namespace
