// The character screen through its real buttons, the catalogue's skin prices and the real store.
#include "tests/game/armory/armory_fixture.h"

#include "game/armory/armory.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderers.h"

namespace {

// The parts of the hunter that wear a skin. The hat is left out on purpose: the painting test
// reads it separately to see that it keeps its colour.
const char* const kPainted[] = {"Head", "Torso", "ArmL", "ArmR", "LegL", "LegR"};

class CharScreen : public ArmoryTest {
protected:
    // Looked up at each call, so no reference outlives the scene it came from. The result is
    // dereferenced unchecked, so call it only while the character scene is loaded.
    char_Script& screen() { return *object("Screen").getComponent<char_Script>(); }
    platform::Color colourOf(const std::string& part) {
        return object("Turntable/Hunter/" + part).getComponent<platform::RendererComponent>()->material().color;
    }
    void clickTimes(const std::string& path, int n) {
        for (int i = 0; i < n; ++i) click(path);
    }
};

TEST_F(CharScreen, AFirstRunOpensOnSkinZeroFreeAndOwned) {
    open("char");
    EXPECT_EQ(screen().shownSkin(), 0);
    EXPECT_EQ(text("Canvas/Panel/Price/Value"), "0");
    EXPECT_FALSE(shown("Canvas/Lock"));
    EXPECT_FALSE(shown("Canvas/Panel/Buy"));
}

// Both sides of the price: 199 is refused with 1 lacking, and exactly 200 buys and leaves 0.
TEST_F(CharScreen, SkinTwoIsRefusedAt199AndBoughtAt200) {
    record().gold = 199;
    store();
    open("char");
    clickTimes("Canvas/Next", 2);
    EXPECT_EQ(text("Canvas/Panel/Price/Value"), "200");
    EXPECT_TRUE(shown("Canvas/Lock"));
    // The whole stored record is kept, so the comparison after the refusal catches any saved
    // field, not just the gold.
    const GameData before = stored();
    click("Canvas/Panel/Buy");
    EXPECT_EQ(record().gold, 199);
    EXPECT_FALSE(record().Char_Have[2]);
    EXPECT_EQ(soundsPlaying(), 1) << "the error sound";
    EXPECT_TRUE(stored() == before) << "nothing saved";
    EXPECT_TRUE(shown("Canvas/Prompt/Short"));
    EXPECT_EQ(text("Canvas/Prompt/Short/Card/Text"), "Not enough gold — 1 more");
    click("Canvas/Prompt/Short/Card/Close");
    EXPECT_FALSE(shown("Canvas/Prompt/Short"));

    // Raised in the record alone, without store(), so the flag and the balance found on disk at
    // the end come from what the screen itself saves.
    record().gold = 200;
    click("Canvas/Panel/Buy");  // 200 is asked about no more than any price up to 1,000
    EXPECT_EQ(record().gold, 0);
    EXPECT_FALSE(shown("Canvas/Lock"));
    EXPECT_FALSE(shown("Canvas/Panel/Buy"));
    click("Canvas/Back");
    EXPECT_EQ(engine->activeSceneName(), "main");
    EXPECT_EQ(engine->prefs().getInt("char"), 2);
    GameData disk = onDisk();
    EXPECT_EQ(disk.gold, 0);
    EXPECT_TRUE(disk.Char_Have[2]);
}

// Skin 1 is the chosen one, and two presses lead to skin 3 at 300. The first Back only returns to
// skin 1; the second leaves, with the preference still 1.
TEST_F(CharScreen, BackOnAnUnownedSkinReturnsToTheChosenOneAndStays) {
    engine->prefs().setInt("char", 1);
    open("char");
    clickTimes("Canvas/Next", 2);
    EXPECT_EQ(text("Canvas/Panel/Price/Value"), "300");
    click("Canvas/Back");
    EXPECT_EQ(engine->activeSceneName(), "char");
    EXPECT_EQ(screen().shownSkin(), 1);
    EXPECT_EQ(text("Canvas/Panel/Price/Value"), "0");
    EXPECT_EQ(colourOf("Head"), screen().playerskin[1].color);
    click("Canvas/Back");
    EXPECT_EQ(engine->activeSceneName(), "main");
    EXPECT_EQ(engine->prefs().getInt("char"), 1);
}

TEST_F(CharScreen, ASkinPaintsTheSixPartsAndBrowsingStopsQuietlyAtTheEnds) {
    open("char");
    // Read before any browsing, so it can be compared once skin 1 is worn.
    const platform::Color hat = colourOf("Hat");
    click("Canvas/Prev");
    EXPECT_EQ(screen().shownSkin(), 0);
    click("Canvas/Next");
    for (const char* part : kPainted) EXPECT_EQ(colourOf(part), screen().playerskin[1].color) << part;
    EXPECT_EQ(colourOf("Hat"), hat) << "only six parts wear the skin";
    // Skin 1 is shown here, so nineteen presses reach skin 20, the last, and the twentieth must
    // change nothing.
    clickTimes("Canvas/Next", 20);
    EXPECT_EQ(screen().shownSkin(), 20);
    EXPECT_EQ(text("Canvas/Panel/Price/Value"), "2500");
    EXPECT_EQ(soundsPlaying(), 0) << "browsing past an end is silent";
}

TEST_F(CharScreen, SkinsNumberedAboveTwentyAreFree) {
    open("char");
    // The catalogue names skins 0 to 20; 23 materials make 21 and 22 reachable on this loaded
    // screen. Skin 21 costs 0 but still starts locked, so it has to be bought, which works with no
    // gold.
    screen().playerskin.resize(23, platform::Material{});
    clickTimes("Canvas/Next", 21);
    EXPECT_EQ(screen().shownSkin(), 21);
    EXPECT_EQ(text("Canvas/Panel/Price/Value"), "0");
    EXPECT_TRUE(shown("Canvas/Lock"));
    click("Canvas/Panel/Buy");
    EXPECT_EQ(record().gold, 0);
    EXPECT_TRUE(record().Char_Have[21]);
    EXPECT_TRUE(onDisk().Char_Have[21]);
}

TEST_F(CharScreen, AStoredSkinOutsideTheScreenOrAShortRecordOpensOnSkinZeroWithOneLogLine) {
    for (int stored : {21, -3}) {
        SCOPED_TRACE(stored);
        engine->prefs().setInt("char", stored);
        // Cleared before each opening, so the count covers that opening alone.
        engine->log().clear();
        open("char");
        EXPECT_EQ(screen().shownSkin(), 0);
        EXPECT_EQ(loggedLines("char_Script"), 1);
    }
    // Five flags cover skins 0 to 4. The stored 3 lies within them, yet the screen still opens on
    // 0 and logs one line.
    record().Char_Have.resize(5);
    store();
    restart();
    engine->prefs().setInt("char", 3);
    engine->log().clear();
    open("char");
    EXPECT_EQ(screen().shownSkin(), 0);
    EXPECT_EQ(loggedLines("char_Script"), 1);
    // Six presses from skin 0 stop at 4, the last skin that has a flag, though the screen has
    // materials for more.
    clickTimes("Canvas/Next", 6);
    EXPECT_EQ(screen().shownSkin(), 4);
    record().gold = 10000;
    click("Canvas/Panel/Buy");
    EXPECT_TRUE(record().Char_Have[4]);
    EXPECT_EQ(record().Char_Have.size(), 5u);
}

}  // namespace
