// The debug overlay: its five lines, their scrolling, and what the GUI pass draws of them.
#include <gtest/gtest.h>

#include "game/presentation/presentation.h"
#include "platform/gui/gui.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

class DebugManagerTest : public ::testing::Test {
protected:
    // TestMode and the screen size are set before the frame that runs the GUI pass, so every test
    // begins with one overlay already drawn for an 800 pixel wide screen.
    void SetUp() override {
        engine = testing_support::makeEngine();
        gui = engine->findSystem<GuiOverlay>();
        gui->setScreenSize({800, 600});
        debug = engine->createObject("Debug")->addComponent<DebugManager>();
        debug->TestMode = true;
        engine->runFrames(1);
    }
    // Gives the texts in drawing order, from the top line down, as left by the last frame. Run a
    // frame after GetData() to see its message here.
    std::vector<std::string> drawnTexts() {
        std::vector<std::string> out;
        for (const auto& item : gui->items()) out.push_back(item.text);
        return out;
    }
    std::unique_ptr<Engine> engine;
    GuiOverlay* gui = nullptr;
    DebugManager* debug = nullptr;
};

TEST_F(DebugManagerTest, BeforeAnyMessageFiveEmptyLinesAcrossTheTop) {
    const auto& items = gui->items();
    ASSERT_EQ(items.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i].kind, GuiOverlay::Item::Kind::Label);
        // The lines are 20 high and stacked without gaps, so their tops are at 0, 20, 40, 60 and
        // 80.
        EXPECT_EQ(items[i].rect, (Rect{0, 20.0f * i, 800, 20})) << i;
        EXPECT_EQ(items[i].text, "");
    }
}

TEST_F(DebugManagerTest, SixMessagesScrollTheFirstOff) {
    // Each message goes in at the top and pushes the others down one line. With five lines, the
    // sixth message drops "message 1".
    for (int i = 1; i <= 6; ++i) debug->GetData("message " + std::to_string(i));
    engine->runFrames(1);
    auto texts = drawnTexts();
    ASSERT_EQ(texts.size(), 5u);
    const char* expected[] = {"message 6", "message 5", "message 4", "message 3", "message 2"};
    for (std::size_t i = 0; i < 5; ++i) {
        // "(" date and time ") " message
        EXPECT_EQ(texts[i].front(), '(') << texts[i];
        std::string suffix = std::string(") ") + expected[i];
        // The length check demands at least one character between the brackets. For "message 6"
        // the suffix has 11 characters, so the text must be longer than 12. The timestamp itself
        // changes from run to run and is not compared.
        EXPECT_TRUE(texts[i].size() > suffix.size() + 1 && texts[i].ends_with(suffix)) << texts[i];
    }
}

TEST_F(DebugManagerTest, WithoutTestModeNothingIsDrawnButMessagesAreKept) {
    debug->TestMode = false;
    debug->GetData("kept");
    engine->runFrames(1);
    EXPECT_TRUE(gui->items().empty());
    // Index 0 is the newest line; it is filled even though nothing is drawn.
    EXPECT_TRUE(debug->DebugText[0].ends_with(") kept"));
}

TEST_F(DebugManagerTest, RegistersAtActivationSurvivesScenesAndALaterOneReplacesIt) {
    EXPECT_EQ(DebugManager::instance.get(), debug);
    ASSERT_TRUE(engine->loadSceneNow("ui_gallery").ok());
    EXPECT_EQ(DebugManager::instance.get(), debug);  // survived the change
    auto* later = engine->createObject("Debug2")->addComponent<DebugManager>();
    // The later manager takes over the instance when it is activated, which needs this frame.
    engine->runFrames(1);
    EXPECT_EQ(DebugManager::instance.get(), later);
}

}  // namespace
