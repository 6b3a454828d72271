// The GUI overlay through the engine's real GUI pass: components draw from onGui, the
// pointer goes in through the overlay, buttons report presses a pass later.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/core.h"
#include "platform/gui/gui.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::makeEngine;

namespace {

// Runs `draw` in every GUI pass.
class GuiUser : public Component {
public:
    // Empty until a test sets it, so onGui checks it first: calling an empty std::function throws.
    std::function<void(GuiOverlay&)> draw;
    void onGui() override {
        if (draw) draw(*engine().findSystem<GuiOverlay>());
    }
};

class GuiOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = makeEngine();
        gui = engine->findSystem<GuiOverlay>();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // overlay.
        ASSERT_NE(gui, nullptr);
        user = engine->createObject("user")->addComponent<GuiUser>();
    }
    // Draws two buttons each pass and counts the passes in which each reported a press.
    void twoButtons() {
        user->draw = [this](GuiOverlay& g) {
            // The rects are x, y, width and height: the first spans x 100 to 200, the second 210
            // to 310, so a pointer at x 150 is over one and at 250 over the other.
            if (g.button({100, 10, 100, 100}, "SaveData")) ++pressed[0];
            if (g.button({210, 10, 100, 100}, "LoadData")) ++pressed[1];
        };
        engine->runFrames(1);  // the overlay knows where its buttons are from the pass before
    }
    std::unique_ptr<Engine> engine;
    GuiOverlay* gui = nullptr;
    GuiUser* user = nullptr;
    int pressed[2] = {0, 0};
};

TEST_F(GuiOverlayTest, AButtonReportsAPressReleasedOverIt) {
    twoButtons();
    gui->pointerMoved({150, 60});
    gui->pointerDown({150, 60});
    engine->runFrames(1);
    EXPECT_EQ(pressed[0], 0);  // held, not yet a press
    gui->pointerUp({150, 60});
    // Three frames give a press that is wrongly reported in every pass the chance to count 3 and
    // fail.
    engine->runFrames(3);
    EXPECT_EQ(pressed[0], 1);  // once, in one pass
    EXPECT_EQ(pressed[1], 0);
}

TEST_F(GuiOverlayTest, AQuickTapBetweenTwoFramesStillCounts) {
    twoButtons();
    gui->pointerMoved({250, 60});
    // Both edges come in before a pass runs, so no pass sees the button held; the overlay has to
    // keep the press until the next one.
    gui->pointerDown({250, 60});
    gui->pointerUp({250, 60});
    engine->runFrames(3);
    EXPECT_EQ(pressed[1], 1);
    EXPECT_EQ(pressed[0], 0);
}

TEST_F(GuiOverlayTest, AReleaseAwayFromTheButtonIsNoPress) {
    twoButtons();
    gui->pointerMoved({150, 60});
    gui->pointerDown({150, 60});
    engine->runFrames(1);
    // The press began over the first button, but (600, 600) lies outside both rects.
    gui->pointerMoved({600, 600});
    gui->pointerUp({600, 600});
    engine->runFrames(2);
    EXPECT_EQ(pressed[0] + pressed[1], 0);
}

TEST_F(GuiOverlayTest, EveryCallIsRecordedWithTheGuiColourAndDrawn) {
    const Color faint{1, 1, 1, 0.8f};
    user->draw = [&](GuiOverlay& g) {
        EXPECT_EQ(g.color(), Color::white());  // each pass starts opaque white
        g.setColor(faint);
        g.drawTexture({10, 10, 64, 64}, "crosshair");
        g.setColor(Color::white());
        g.label({0, 0, 300, 20}, "a label");
        g.textArea({20, 20, 300, 150}, "\n  How to play\n");
        g.button({0, 200, 50, 50}, "ok");
    };
    engine->runFrames(2);
    const auto& items = gui->items();
    // Two passes of four calls leave four items, not eight: the list holds the latest pass only.
    // The assertion is fatal because the lines below index into it.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].kind, GuiOverlay::Item::Kind::Texture);
    EXPECT_EQ(items[0].text, "crosshair");
    EXPECT_EQ(items[0].color, faint);
    EXPECT_EQ(items[1].kind, GuiOverlay::Item::Kind::Label);
    EXPECT_EQ(items[1].rect, (Rect{0, 0, 300, 20}));
    EXPECT_EQ(items[2].kind, GuiOverlay::Item::Kind::TextArea);
    EXPECT_EQ(items[3].color, Color::white());

    const DrawList& list = gui->drawList();
    bool texture = false, font = false;
    for (const DrawCommand& c : list.commands) {
        EXPECT_EQ(c.kind, DrawCommand::Kind::Mesh);
        // The sum is one past the last index the command uses, so it may equal the size.
        EXPECT_LE(c.firstIndex + c.indexCount, list.indices.size());
        texture |= c.texture == "crosshair";
        font |= c.texture == kGuiFontTexture;
    }
    EXPECT_TRUE(texture);
    EXPECT_TRUE(font);
    for (std::uint32_t i : list.indices) ASSERT_LT(i, list.vertices.size());
    int w = 0, h = 0;
    // fontAtlas fills w and h by reference; they start at 0 so that sizes left unset fail below.
    EXPECT_NE(gui->fontAtlas(w, h), nullptr);
    EXPECT_GT(w * h, 0);
}

TEST_F(GuiOverlayTest, CallsOutsideThePassDrawNothing) {
    EXPECT_FALSE(gui->inPass());
    EXPECT_FALSE(gui->button({0, 0, 100, 100}, "x"));
    gui->label({0, 0, 10, 10}, "x");
    // No draw function is set here, so an item found after this frame's pass could only come from
    // the calls above.
    engine->runFrames(1);
    EXPECT_TRUE(gui->items().empty());
}

TEST_F(GuiOverlayTest, TwoEnginesKeepTheirOwnOverlays) {
    auto other = makeEngine();
    auto* otherUser = other->createObject("u")->addComponent<GuiUser>();
    otherUser->draw = [](GuiOverlay& g) { g.label({0, 0, 10, 10}, "other"); };
    user->draw = [](GuiOverlay& g) { g.label({0, 0, 10, 10}, "mine"); };
    engine->runFrames(1);
    other->runFrames(1);
    // The other engine's pass falls between two of this one's, so a list shared by both overlays
    // would make the other's item read "mine" below.
    engine->runFrames(1);
    ASSERT_EQ(gui->items().size(), 1u);
    EXPECT_EQ(gui->items()[0].text, "mine");
    EXPECT_EQ(other->findSystem<GuiOverlay>()->items()[0].text, "other");
}

}  // namespace
