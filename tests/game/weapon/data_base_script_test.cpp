// The weapon catalogue: figures by index and level, prices, and its registration.
#include <gtest/gtest.h>

#include "game/weapon/weapon.h"
#include "support/test_engine.h"

namespace {

using Figures = std::array<float, 4>;

TEST(WeaponCatalogue, FiguresByIndexAndLevel) {
    DataBaseScript catalogue;
    struct Case {
        int gun, level;
        Figures expected;
    };
    // An index with no weapon, such as 11 or -1, gives four zeros rather than an error. The level
    // is not held at zero: for gun 0, level 0 gives 100 and 15, and level -1 carries the same line
    // one step lower, to 90 and 13.
    const Case cases[] = {
        {3, 10, {440, 90, 9, 0.3f}}, {0, 0, {100, 15, 10, 0.8f}}, {7, 4, {350, 56, 18, 0.5f}},
        {11, 0, {0, 0, 0, 0}},       {-1, 5, {0, 0, 0, 0}},       {0, -1, {90, 13, 10, 0.8f}},
        {8, 0, {100, 15, 10, 0.5f}},
    };
    for (const Case& c : cases) EXPECT_EQ(catalogue.DataGetWeapon(c.gun, c.level), c.expected) << c.gun << "/" << c.level;
}

TEST(WeaponCatalogue, SkinAndUpgradePrices) {
    DataBaseScript catalogue;
    // Zero is the price of skin 1 and also the answer for indexes outside the list, such as 21 and
    // -3, so a price of 0 alone does not prove that a skin exists.
    const std::pair<int, int> skins[] = {{1, 0}, {2, 200}, {15, 2200}, {20, 2500}, {21, 0}, {-3, 0}};
    for (auto [skin, price] : skins) EXPECT_EQ(catalogue.DataGetSkinPrice(skin), price) << skin;
    const std::pair<int, int> upgrades[] = {{0, 200}, {3, 1100}, {5, 2700}, {6, 0}, {-1, 0}};
    for (auto [n, price] : upgrades) EXPECT_EQ(catalogue.DataGetUpgradePrice(n), price) << n;
}

TEST(WeaponCatalogue, StartSceneRegistersTheFirstCopyOnly) {
    testing_support::TempDir dir;
    testing_support::TestEngineOptions o;
    o.dataDir = dir.path();
    auto engine = testing_support::makeEngine(o);
    ASSERT_TRUE(engine->loadSceneNow("start").ok());
    engine->runFrames(1);
    DataBaseScript* first = DataBaseScript::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(engine->log().contains("Instacne Is WeaponCatalogue (DataBaseScript)"));
    EXPECT_GE(first->WeaponClassData.size(), 11u);
    EXPECT_EQ(first->WeaponClassData[0].Weapon_Buy_Price, 0);
    EXPECT_TRUE(first->gameObject().survivesSceneChanges());
    // The first copy is still registered when this one joins the scene, so its frame must log the
    // refusal and leave the shared instance pointing at the first.
    auto* second = engine->createObject("Again")->addComponent<DataBaseScript>();
    engine->runFrames(1);
    EXPECT_TRUE(engine->log().contains("Instance Not Setup"));
    EXPECT_EQ(DataBaseScript::instance.get(), first);
    EXPECT_NE(second, first);
}

}  // namespace
