// What the armory's screens say, through their real buttons: each rifle's and skin's name and
// line from the catalogue, the gold a refused purchase lacks with the way to the shop, the
// question before a purchase over 1,000 gold, and the click of the buttons that have no sound
// of their own.
#include "tests/game/armory/armory_fixture.h"

#include "game/armory/armory.h"
#include "game/weapon/data_base_script.h"

namespace {

class PurchasePromptTest : public ArmoryTest {};

TEST_F(PurchasePromptTest, EveryRifleAndSkinIsNamedAndDescribedAsItIsShown) {
    const DataBaseScript* catalogue = DataBaseScript::instance.get();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->WeaponClassData.size(), 11u);
    ASSERT_EQ(catalogue->SkinData.size(), 21u);
    open("weapon");
    for (int w = 0; w < 11; ++w) {
        SCOPED_TRACE(w);
        const WeaponPriceData& row = catalogue->WeaponClassData[static_cast<std::size_t>(w)];
        EXPECT_FALSE(row.Weapon_Name.empty());
        EXPECT_FALSE(row.Weapon_About.empty());
        EXPECT_EQ(text("Canvas/Plate/Name"), row.Weapon_Name);
        EXPECT_EQ(text("Canvas/Plate/About"), row.Weapon_About);
        click("Canvas/Next");
    }
    open("char");
    for (int s = 0; s < 21; ++s) {
        SCOPED_TRACE(s);
        EXPECT_FALSE(catalogue->SkinData[static_cast<std::size_t>(s)].Skin_Name.empty());
        EXPECT_EQ(text("Canvas/Panel/Plate/Name"), catalogue->SkinData[static_cast<std::size_t>(s)].Skin_Name);
        EXPECT_EQ(text("Canvas/Panel/Plate/About"), catalogue->SkinData[static_cast<std::size_t>(s)].Skin_About);
        click("Canvas/Next");
    }
}

TEST_F(PurchasePromptTest, ARefusedUpgradeSaysWhatItLacksWithTheErrorAndLeadsToTheShop) {
    record().gold = 40;  // rifle 0's first upgrade costs 100
    store();
    open("weapon");
    EXPECT_FALSE(shown("Canvas/Prompt/Short"));
    click("Canvas/Panel/Upgrade");
    EXPECT_TRUE(shown("Canvas/Prompt/Short"));
    EXPECT_EQ(text("Canvas/Prompt/Short/Card/Text"), "Not enough gold — 60 more");
    EXPECT_EQ(soundsPlaying(), 1) << "the error sound";
    EXPECT_EQ(record().Weapon_Lv[0], 0);
    click("Canvas/Prompt/Short/Card/GetGold");
    EXPECT_EQ(engine->activeSceneName(), "shop");
}

TEST_F(PurchasePromptTest, ADearPurchaseIsAskedFirstAndNoSpendsNothing) {
    record().gold = 5000;
    store();
    open("char");
    for (int i = 0; i < 15; ++i) click("Canvas/Next");  // skin 15: 2,200 gold
    ASSERT_EQ(text("Canvas/Panel/Price/Value"), "2200");
    const GameData before = stored();
    click("Canvas/Panel/Buy");
    EXPECT_TRUE(shown("Canvas/Prompt/Ask"));
    EXPECT_EQ(text("Canvas/Prompt/Ask/Card/Text"), "Buy Sunflower for 2,200 gold?");
    click("Canvas/Prompt/Ask/Card/No");
    EXPECT_FALSE(shown("Canvas/Prompt/Ask"));
    EXPECT_EQ(record().gold, 5000);
    EXPECT_TRUE(stored() == before) << "nothing saved";
    click("Canvas/Panel/Buy");
    // While it asks, the dim under the question takes the clicks meant for the screen.
    ui->refresh();
    for (const char* under : {"Canvas/Panel/Buy", "Canvas/Next", "Canvas/Back"})
        EXPECT_EQ(ui->hitTest(object(under).getComponent<platform::UiVisual>()->placedRect().center()), &object("Canvas/Prompt/Ask"))
            << under;
    click("Canvas/Prompt/Ask/Card/Yes");
    EXPECT_EQ(record().gold, 2800);
    EXPECT_TRUE(stored().Char_Have[15]);
}

TEST_F(PurchasePromptTest, ButtonsWithoutASoundOfTheirOwnClick) {
    open("shop");
    EXPECT_EQ(soundsPlaying("Sounds"), 0);
    click("Canvas/Tabs/Tab0");
    EXPECT_EQ(soundsPlaying("Sounds"), 1);
    open("weapon");
    click("Canvas/Panel/Upgrade");  // refused: the error
    const int playing = soundsPlaying();
    click("Canvas/Prompt/Short/Card/Close");
    EXPECT_EQ(soundsPlaying(), playing + 1);
}

}  // namespace
