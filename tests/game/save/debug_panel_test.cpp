// The data manager's debug panel, pressed through the GUI overlay's real pointer path.
#include <gtest/gtest.h>

#include "game/save/save.h"
#include "platform/gui/gui.h"
#include "support/test_engine.h"

namespace {

using testing_support::TempDir;

// Clicks the data manager's debug buttons as a player would and checks what they do to the store
// and the live record. `SetUp` runs the real start scene until a first record is saved, then finds
// the manager and the overlay. Buttons exist only after `TestMode` is on and a frame has run, so
// each test does both before pressing.
class DebugPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.dataDir = dir.path();
        engine = testing_support::makeEngine(o);
        ASSERT_TRUE(engine->loadSceneNow("start").ok());
        engine->runFrames(2);  // the first record is made and saved
        manager = engine->world().findComponent<DataManager>();
        ASSERT_NE(manager, nullptr);
        gui = engine->findSystem<platform::GuiOverlay>();
    }
    // A click is a move, a press and a release at one point; the frames afterwards let the overlay
    // hand it to the manager.
    void press(platform::Vec2 at) {
        gui->pointerMoved(at);
        gui->pointerDown(at);
        gui->pointerUp(at);
        engine->runFrames(3);
    }
    // Declared before the engine, so it is destroyed after it and the folder outlives the open
    // store.
    TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    DataManager* manager = nullptr;
    platform::GuiOverlay* gui = nullptr;
};

TEST_F(DebugPanelTest, DrawsItsThreeButtonsOnlyInTestMode) {
    EXPECT_TRUE(gui->items().empty());
    manager->TestMode = true;
    engine->runFrames(1);
    const auto& items = gui->items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "SaveData");
    EXPECT_EQ(items[0].rect, (platform::Rect{100, 10, 100, 100}));
    EXPECT_EQ(items[1].text, "LoadData");
    EXPECT_EQ(items[1].rect, (platform::Rect{210, 10, 100, 100}));
    EXPECT_EQ(items[2].text, "Delete");
    EXPECT_EQ(items[2].rect, (platform::Rect{110, 210, 100, 100}));
}

TEST_F(DebugPanelTest, DeleteThenSaveLeavesOnlyTheRecord) {
    manager->TestMode = true;
    engine->runFrames(1);
    auto& store = engine->prefs();
    ASSERT_TRUE(store.hasKey("USERID"));
    manager->gameData.gold = 777;
    // The point is the middle of the button: x 110 plus 50, y 210 plus 50.
    press({160, 260});  // Delete
    EXPECT_FALSE(PlayerPrefsPro2::HasKey(store, "gameData"));
    EXPECT_FALSE(store.hasKey("USERID"));
    EXPECT_FALSE(store.hasKey("Language"));
    EXPECT_EQ(manager->gameData.gold, 777);  // the live record is untouched
    press({150, 60});   // SaveData
    ASSERT_TRUE(PlayerPrefsPro2::HasKey(store, "gameData"));
    EXPECT_FALSE(store.hasKey("USERID"));
    auto stored = PlayerPrefsPro2::GetClass<GameData>(store, "gameData");
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored->gold, 777);
}

TEST_F(DebugPanelTest, LoadDataReplacesTheLiveRecordOrSaysThereIsNone) {
    manager->TestMode = true;
    // The saved record has gold 0, so seeing 0 after the press proves that the load replaced this
    // value.
    manager->gameData.gold = 5;  // not saved
    press({260, 60});            // LoadData
    EXPECT_EQ(manager->gameData.gold, 0);
    PlayerPrefsPro2::DeleteAll(engine->prefs());
    // The first run in `SetUp` logs the same line, so without clearing the check would pass with
    // no press at all.
    engine->log().clear();
    press({260, 60});
    EXPECT_TRUE(engine->log().contains("NotFound : gameData Key"));
}

}  // namespace
