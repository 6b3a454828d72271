// The help overlay: its text through the GUI overlay, the F key stepping the cinematic
// camera's presets through the input's injected keys, and the back key.
#include "platform/gui/gui.h"
#include "tests/game/weapon/range_fixture.h"

namespace {

class HowToTest : public RangeTest {
protected:
    void SetUp() override {
        RangeTest::SetUp();
        engine->createObject("Help")->addComponent<HowTo>();
        engine->runFrames(1);
    }
    void press(platform::Key key) {
        auto* input = engine->findSystem<platform::Input>();
        input->injectKey(key, true);
        engine->runFrames(1);
        input->injectKey(key, false);
        engine->runFrames(1);
    }
    // The text area the overlay drew in the last GUI pass.
    std::string shownText() {
        for (const auto& item : engine->findSystem<platform::GuiOverlay>()->items())
            if (item.kind == platform::GuiOverlay::Item::Kind::TextArea && item.rect == platform::Rect{20, 20, 300, 150})
                return item.text;
        return "(none)";
    }
    std::string helpWith(const std::string& preset) {
        return "\n  How to play\n\n   - Shoot :Left Mouse\n   - Zoom :Right Mouse\n   - Zoom Scale:Scroll Mouse\n"
               "   - Keep Breath :Hold Left Shift\n   - Change Bullet Action :F \n     " + preset;
    }
};

TEST_F(HowToTest, FKeyStepsThroughThePresetsThenBackToRandom) {
    camera().ActionPresets.resize(3);
    EXPECT_EQ(shownText(), helpWith("Random Presets"));
    const std::pair<int, const char*> steps[] = {{0, "Preset 0"}, {1, "Preset 1"}, {2, "Preset 2"}, {-1, "Random Presets"}};
    for (auto [index, name] : steps) {
        press(platform::Key::F);
        EXPECT_EQ(camera().PresetIndex, index);
        EXPECT_EQ(shownText(), helpWith(name));
    }
}

TEST_F(HowToTest, WithoutPresetsOnePressComesStraightBack) {
    camera().ActionPresets.clear();
    press(platform::Key::F);
    EXPECT_EQ(camera().PresetIndex, -1);
    EXPECT_EQ(shownText(), helpWith("Random Presets"));
}

TEST_F(HowToTest, BackKeyLoadsTheFirstSceneOfTheBuild) {
    find("Deer")->transform().setPosition({0, 0, 5});
    press(platform::Key::Escape);
    ASSERT_NE(find("Deer"), nullptr);
    EXPECT_EQ(find("Deer")->transform().position(), (platform::Vec3{0, 0, 60}));  // a fresh copy of the scene
    EXPECT_EQ(find("Help"), nullptr);
}

}  // namespace
