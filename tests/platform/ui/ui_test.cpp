// The UI toolkit through its real path: widgets in a live engine, pointer and controller
// input fed to the UI system, messages read back from the widget objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/core/core.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::makeEngine;

namespace {

// Writes every UI message its object receives as "object:message arg".
class UiProbe : public Component {
public:
    // Static so that probes made inside the engine can reach it. The fixture points it at its own
    // journal; while it is null, messages are dropped.
    static inline std::vector<std::string>* journal = nullptr;
    // Binds each message name to its handler. A new handler needs its line here as well as its
    // method below.
    static void describe(TypeBuilder<UiProbe>& t) {
        t.message("OnHover", &UiProbe::OnHover).message("OnPress", &UiProbe::OnPress);
        t.message("OnSelect", &UiProbe::OnSelect).message("OnClick", &UiProbe::OnClick);
        t.message("OnDoubleClick", &UiProbe::OnDoubleClick).message("OnValueChanged", &UiProbe::OnValueChanged);
    }
    void OnHover(int v) { note("OnHover " + std::to_string(v)); }
    void OnPress(int v) { note("OnPress " + std::to_string(v)); }
    void OnSelect(int v) { note("OnSelect " + std::to_string(v)); }
    void OnClick() { note("OnClick"); }
    void OnDoubleClick() { note("OnDoubleClick"); }
    // The value is left out of the entry: the slider test counts these entries and reads the value
    // from the widget itself.
    void OnValueChanged(float) { note("OnValueChanged"); }
    void note(const std::string& m) {
        if (journal) journal->push_back(gameObject().name + ":" + m);
    }
};

using Entries = std::vector<std::string>;

// Each test gets a fresh engine with one canvas. The screen's default size equals the canvas size,
// so widget coordinates and pointer coordinates are the same numbers until a test changes the
// screen or the root's resolution.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = makeEngine();
        // Registered before any object is made, since widget() puts a UiProbe on everything it
        // builds.
        engine->registry().add<UiProbe>("UiProbe");
        UiProbe::journal = &journal;
        ui = engine->findSystem<UiSystem>();
        ASSERT_NE(ui, nullptr);
        root = engine->createObject("Canvas");
        root->addComponent<UiRoot>();  // 1280 x 720, the screen's default size
    }
    void TearDown() override {
        // The engine goes first, while the journal pointer is still set, so a message sent during
        // its destruction still has a live vector to land in. After this, ui and root dangle.
        engine.reset();
        UiProbe::journal = nullptr;
    }
    // A widget of `size` whose top-left corner sits at `topLeft` of its parent.
    GameObject* widget(const std::string& name, Vec2 topLeft, Vec2 size, bool hit = true, GameObject* parent = nullptr) {
        GameObject* o = engine->createObject(name, parent ? parent : root);
        auto* r = o->addComponent<UiRect>();
        // With anchors and pivot all at the parent's top-left, position is a plain offset from
        // that corner and size is the literal size.
        r->anchorMin = r->anchorMax = r->pivot = {0, 0};
        r->position = topLeft;
        r->size = size;
        // Without a hit area the widget is laid out and drawn, but hitTest passes through it.
        if (hit) o->addComponent<HitArea>();
        o->addComponent<UiProbe>();
        return o;
    }
    // Returns the entries so far and leaves the journal empty, so each expectation covers only
    // what happened since the last take().
    Entries take() { return std::exchange(journal, {}); }
    // Sends no move first. If the pointer was not yet known to be over the widget, the press
    // itself brings OnHover 1 ahead of OnPress 1.
    void clickAt(Vec2 p) {
        ui->pointerDown(0, p);
        ui->pointerUp(0, p);
    }

    Entries journal;
    std::unique_ptr<Engine> engine;
    // Owned by the engine, like root; neither may be used once the engine is reset.
    UiSystem* ui = nullptr;
    GameObject* root = nullptr;
};

// Position and size are in the root's reference units, while screen and expected are in screen
// pixels. The two differ whenever the scale is not 1.
struct LayoutCase {
    const char* name;
    Vec2 screen;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;
};

TEST_F(UiTest, AnchorsPivotsAndScaleToTheScreen) {
    // The pivot lands at the anchor point plus position, and size is added to the span between the
    // anchors. Centre: 640 - 100 = 540 and 360 - 50 = 310. Stretch: 1280 - 40 = 1240 wide,
    // centred, so x is 20. Portrait: the scale is 640 / 1280 = 0.5, making the canvas 1280 x 2560
    // units; the bottom edge is at 2540 and the top at 2500, which is 1250 pixels.
    const LayoutCase cases[] = {
        {"centre", {1280, 720}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
        {"top-left corner", {1280, 720}, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50}, {10, 20, 50, 50}},
        {"bottom-right corner", {1280, 720}, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {1220, 660, 50, 50}},
        {"stretch with margins", {1280, 720}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1240, 700}},
        {"double size screen", {2560, 1440}, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50}, {20, 40, 100, 100}},
        // Portrait: the width fits, the extra height stays room for the anchors.
        {"portrait bottom edge", {640, 1280}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {200, 40}, {270, 1250, 100, 20}},
    };
    // Made with no size; each case below fills in the whole rectangle, so nothing carries over
    // from the case before.
    GameObject* o = widget("w", {}, {});
    auto* r = o->getComponent<UiRect>();
    auto* sprite = o->addComponent<Sprite>();
    for (const auto& c : cases) {
        ui->setScreenSize(c.screen);
        r->anchorMin = c.anchorMin, r->anchorMax = c.anchorMax, r->pivot = c.pivot;
        r->position = c.position, r->size = c.size;
        ui->refresh();
        EXPECT_EQ(sprite->placedRect(), c.expected) << c.name;
    }
}

// low spans 100 to 300 on both axes, high 150 to 350 and child 100 to 120. So 170 lies in low and
// high, 110 in low and child, 125 in low alone and 320 in high alone.
TEST_F(UiTest, DepthOrderDecidesDrawingAndTheTopmostHit) {
    GameObject* low = widget("low", {100, 100}, {200, 200});
    GameObject* high = widget("high", {150, 150}, {200, 200});
    GameObject* child = widget("child", {0, 0}, {20, 20}, true, low);  // inside both
    // The image is the object's own name, so the texture of a draw command tells which widget it
    // came from.
    for (auto* o : {low, high, child}) o->addComponent<Sprite>()->image = o->name;
    auto drawOrder = [&] {
        ui->refresh();
        Entries names;
        for (const auto& c : ui->drawList().commands) names.push_back(c.texture);
        return names;
    };
    // A child is drawn right after its parent and before the parent's next sibling, and the hit
    // test picks whichever was drawn last.
    EXPECT_EQ(drawOrder(), (Entries{"low", "child", "high"}));  // scene order
    EXPECT_EQ(ui->hitTest({170, 170}), high);
    EXPECT_EQ(ui->hitTest({110, 110}), child);
    EXPECT_EQ(ui->hitTest({125, 125}), low);

    low->getComponent<UiRect>()->depth = 1;  // lifts the whole subtree
    EXPECT_EQ(drawOrder(), (Entries{"high", "low", "child"}));
    EXPECT_EQ(ui->hitTest({170, 170}), low);
    EXPECT_EQ(ui->hitTest({105, 105}), child);  // still above its parent

    high->getComponent<HitArea>()->setEnabled(false);  // drawn, but the pointer passes through
    // Back at equal depth, high lies on top again, so low can be hit at 170 only because high's
    // hit area is off.
    low->getComponent<UiRect>()->depth = 0;
    EXPECT_EQ(ui->hitTest({320, 320}), nullptr);
    EXPECT_EQ(ui->hitTest({170, 170}), low);
}

TEST_F(UiTest, HiddenWidgetsAndTheirChildrenNeitherDrawNorTakeEvents) {
    GameObject* panel = widget("panel", {0, 0}, {400, 400});
    GameObject* button = widget("button", {10, 10}, {100, 100}, true, panel);
    button->addComponent<Sprite>();
    panel->setActive(false);
    ui->refresh();
    EXPECT_TRUE(ui->drawList().commands.empty());
    ui->pointerMoved(0, {50, 50});
    clickAt({50, 50});
    // With the only widgets hidden, navigation finds no candidate and the selection stays empty.
    ui->navigate(NavDirection::Right);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(ui->selected(), nullptr);

    panel->setActive(true);
    clickAt({50, 50});
    // The panel also has a hit area and a probe under this point, yet hears nothing: messages go
    // to the topmost hit and are not passed up to its parent.
    EXPECT_EQ(take(), (Entries{"button:OnHover 1", "button:OnPress 1", "button:OnSelect 1", "button:OnPress 0",
                               "button:OnClick"}));
}

TEST_F(UiTest, MouseHoverPressClickAndDoubleClick) {
    widget("a", {0, 0}, {100, 100});
    widget("b", {200, 0}, {100, 100});
    ui->pointerMoved(0, {50, 50});
    ui->pointerMoved(0, {60, 50});  // still over a: no repeat
    EXPECT_EQ(take(), (Entries{"a:OnHover 1"}));
    EXPECT_TRUE(ui->isHighlighted(*engine->world().find("Canvas/a")));

    clickAt({50, 50});
    // Three frames make 0.05 s, so a frame is 1/60 s and the 30 frames used below are half a
    // second.
    engine->runFrames(3);  // 0.05 s later
    clickAt({50, 50});
    // No OnHover, since the mouse was already over a, and OnSelect only once, since a is still
    // selected at the second click. OnDoubleClick comes after the second OnClick and does not
    // replace it.
    EXPECT_EQ(take(), (Entries{"a:OnPress 1", "a:OnSelect 1", "a:OnPress 0", "a:OnClick", "a:OnPress 1",
                               "a:OnPress 0", "a:OnClick", "a:OnDoubleClick"}));

    // The wait before the first slow click also keeps it from pairing with the double click above.
    engine->runFrames(30);  // half a second apart: two single clicks
    clickAt({50, 50});
    engine->runFrames(30);
    clickAt({50, 50});
    Entries slow = take();
    EXPECT_EQ(std::count(slow.begin(), slow.end(), "a:OnClick"), 2);
    EXPECT_EQ(std::count(slow.begin(), slow.end(), "a:OnDoubleClick"), 0);

    // Pressed on a, released over b: a hears its release, nobody is clicked.
    ui->pointerDown(0, {50, 50});
    // Hover follows the pointer to b, but the press stays with a, which therefore gets the OnPress
    // 0. A click needs press and release over the same widget.
    ui->pointerMoved(0, {250, 50});
    ui->pointerUp(0, {250, 50});
    EXPECT_EQ(take(), (Entries{"a:OnPress 1", "a:OnHover 0", "b:OnHover 1", "a:OnPress 0"}));
}

TEST_F(UiTest, TouchHoversOnlyWhileTheFingerIsDown) {
    GameObject* a = widget("a", {0, 0}, {100, 100});
    // A touch that moves without being down hovers nothing, unlike the mouse.
    ui->pointerMoved(3, {50, 50}, ControlScheme::Touch);
    EXPECT_TRUE(take().empty());
    ui->pointerDown(3, {50, 50}, ControlScheme::Touch);
    EXPECT_EQ(ui->controlScheme(), ControlScheme::Touch);
    ui->pointerUp(3, {50, 50}, ControlScheme::Touch);
    EXPECT_EQ(take(), (Entries{"a:OnHover 1", "a:OnPress 1", "a:OnSelect 1", "a:OnPress 0", "a:OnClick",
                               "a:OnHover 0"}));
    // A widget counts as highlighted while it is hovered or selected. The lifted finger ended the
    // hover, so only the selection is left.
    EXPECT_TRUE(ui->isHighlighted(*a));  // still selected
    ui->pointerDown(4, {500, 500}, ControlScheme::Touch);  // a tap on nothing clears the selection
    EXPECT_EQ(take(), (Entries{"a:OnSelect 0"}));
    EXPECT_FALSE(ui->isHighlighted(*a));
}

TEST_F(UiTest, AWidgetHiddenUnderARestingMouseStopsBeingHovered) {
    GameObject* a = widget("a", {0, 0}, {100, 100});
    ui->pointerMoved(0, {50, 50});
    // Drops the first OnHover 1, so that the one expected at the end can only come from the widget
    // being shown again.
    take();
    a->setActive(false);
    // The mouse does not move here: the frame itself works out again what lies under a resting
    // pointer.
    engine->runFrames(1);
    EXPECT_FALSE(ui->isHighlighted(*a));
    a->setActive(true);
    engine->runFrames(1);
    EXPECT_EQ(take(), (Entries{"a:OnHover 1"}));  // the hidden object heard nothing
}

TEST_F(UiTest, SlidersClampAndFollowTheDrag) {
    GameObject* o = widget("slider", {100, 100}, {200, 20});
    auto* slider = o->addComponent<Slider>();
    for (auto [in, out] : {std::pair{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.7f, 1.0f}}) {
        slider->setValue(in);
        // The last case leaves the value at 1, so the ignored press below would show: it would
        // have set 0.25.
        EXPECT_EQ(slider->value(), out) << in;
    }
    ui->refresh();
    ui->pointerDown(0, {150, 110});  // a progress bar ignores the pointer
    ui->pointerUp(0, {150, 110});
    EXPECT_EQ(slider->value(), 1.0f);

    slider->interactive = true;
    // Throws away entries from the setup above, so the count of OnValueChanged below covers the
    // drag alone.
    take();
    // The slider runs from x = 100 to 300, so a press at 150 gives 50 / 200 = 0.25.
    ui->pointerDown(0, {150, 110});
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // The pointer is outside the slider on both axes, but the drag belongs to the slider until
    // release. (900 - 100) / 200 = 4 is clamped to 1.
    ui->pointerMoved(0, {900, 300});  // dragged far past the end
    EXPECT_EQ(slider->value(), 1.0f);
    ui->pointerUp(0, {900, 300});
    ui->pointerMoved(0, {100, 110});  // no longer dragging
    EXPECT_EQ(slider->value(), 1.0f);
    Entries got = take();
    // One change for the press (1 to 0.25) and one for the drag (0.25 to 1). The release and the
    // move after it add none.
    EXPECT_EQ(std::count(got.begin(), got.end(), "slider:OnValueChanged"), 2);

    slider->direction = FillDirection::BottomToTop;  // fills upward: the top is 1
    // The slider spans y = 100 to 120, so 105 is (120 - 105) / 20 = 0.75 of the way up.
    EXPECT_FLOAT_EQ(slider->valueAt({150, 105}), 0.75f);
}

// Here the values come from scene data and not from a setValue() call, so this checks the clamping
// done on load: the slider ends at its upper limit, the bar at its lower one.
TEST(UiSceneData, ValuesOutOfRangeAreClampedAtLoad) {
    testing_support::TestEngineOptions o;
    o.assetDir = testing_support::testData("platform/ui");
    auto engine = makeEngine(o);
    ASSERT_TRUE(engine->loadSceneNow("out_of_range").ok());
    EXPECT_EQ(engine->world().find("Canvas/Slider")->getComponent<Slider>()->value(), 1.0f);
    EXPECT_EQ(engine->world().find("Canvas/Bar")->getComponent<ScrollBar>()->value(), 0.0f);
}

TEST_F(UiTest, ScrollBarDragMovesTheHandleAndClampsAtTheEnds) {
    GameObject* o = widget("bar", {0, 100}, {20, 400});
    auto* bar = o->addComponent<ScrollBar>();
    bar->handleSize = 0.25f;  // 100 px handle, 300 px of travel
    ui->refresh();
    EXPECT_EQ(bar->handleRect(), (Rect{0, 100, 20, 100}));

    // The grab keeps the pointer's distance from the handle's top, 50 px, so pressing alone moves
    // nothing. At y = 225 the top has moved 75 px of the 300, which is 0.25.
    ui->pointerDown(0, {10, 150});  // grab the handle in its middle
    EXPECT_EQ(bar->value(), 0.0f);
    ui->pointerMoved(0, {10, 225});
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
    ui->pointerMoved(0, {10, 2000});
    EXPECT_EQ(bar->value(), 1.0f);
    ui->pointerMoved(0, {10, -50});
    EXPECT_EQ(bar->value(), 0.0f);
    ui->pointerUp(0, {10, -50});

    // The handle is back at 100 to 200, so 300 is on the track. Centring puts its top at 250, and
    // (250 - 100) / 300 = 0.5.
    ui->pointerDown(0, {10, 300});  // on the track: the handle centres under the pointer
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    ui->pointerUp(0, {10, 300});
    bar->setValue(3);
    EXPECT_EQ(bar->value(), 1.0f);
}

TEST_F(UiTest, ControllerNavigationMovesTheSelectionAndSubmitClicks) {
    // a b
    // c
    GameObject* a = widget("a", {100, 100}, {100, 50});
    GameObject* b = widget("b", {300, 100}, {100, 50});
    GameObject* c = widget("c", {100, 300}, {100, 50});
    // With no selection the direction is not applied: the first press only picks a starting
    // widget, so Down gives a and not c.
    ui->navigate(NavDirection::Down);  // nothing selected: the first in reading order
    EXPECT_EQ(ui->selected(), a);
    EXPECT_EQ(ui->controlScheme(), ControlScheme::Controller);
    ui->navigate(NavDirection::Right);
    EXPECT_EQ(ui->selected(), b);
    ui->navigate(NavDirection::Right);  // nothing further right: stays
    EXPECT_EQ(ui->selected(), b);
    // c is below b but off to the left; a widget need not be straight below to be reached.
    ui->navigate(NavDirection::Down);
    EXPECT_EQ(ui->selected(), c);
    EXPECT_TRUE(ui->isHighlighted(*c));
    EXPECT_FALSE(ui->isHighlighted(*b));
    take();
    ui->submit();
    // submit() sends the same press, release and click as a pointer, without OnSelect because c is
    // already selected.
    EXPECT_EQ(take(), (Entries{"c:OnPress 1", "c:OnPress 0", "c:OnClick"}));
    // Both a and b are above c; the one straight above wins.
    ui->navigate(NavDirection::Up);
    EXPECT_EQ(take(), (Entries{"c:OnSelect 0", "a:OnSelect 1"}));
}

TEST_F(UiTest, AShownDialogKeepsNavigationAmongItsOwnWidgets) {
    // a       [dialog: yes no]       b
    GameObject* a = widget("a", {100, 300}, {100, 50});
    GameObject* b = widget("b", {1000, 300}, {100, 50});
    GameObject* dialog = widget("dialog", {0, 0}, {1280, 720});
    dialog->getComponent<UiRect>()->depth = 10;
    // The dialog has a hit area of its own and starts at the top-left corner, yet the expected
    // selection is a widget inside it, not the dialog itself.
    dialog->addComponent<Modal>();
    GameObject* yes = widget("yes", {400, 300}, {100, 50}, true, dialog);
    GameObject* no = widget("no", {700, 300}, {100, 50}, true, dialog);
    ui->navigate(NavDirection::Down);
    EXPECT_EQ(ui->selected(), yes) << "the first in reading order inside the dialog";
    // Without the modal limit this would reach a, which lies to the left in the same row.
    ui->navigate(NavDirection::Left);
    EXPECT_EQ(ui->selected(), yes) << "a, behind the dialog, is out of reach";
    ui->navigate(NavDirection::Right);
    EXPECT_EQ(ui->selected(), no);
    ui->navigate(NavDirection::Right);
    EXPECT_EQ(ui->selected(), no);
    dialog->setActive(false);
    // The selected widget was hidden with the dialog, so navigation starts afresh at the first in
    // reading order. That gives a, although b lies to the right of the old selection.
    ui->navigate(NavDirection::Right);
    EXPECT_EQ(ui->selected(), a) << "closed, the screen is reachable again";
    ui->navigate(NavDirection::Right);
    EXPECT_EQ(ui->selected(), b);
}

TEST_F(UiTest, LabelsMeasureWithTheRealFontAndAlign) {
    ASSERT_NE(ui->font(), nullptr);
    const Font& font = *ui->font();
    EXPECT_GT(font.measure("WWWW", 20), font.measure("iiii", 20));
    // Widths scale in proportion to the font size.
    EXPECT_FLOAT_EQ(font.measure("ab", 40), 2 * font.measure("ab", 20));
    // Text with several lines measures as wide as its widest line.
    EXPECT_FLOAT_EQ(font.measure("ab\nlonger line", 20), font.measure("longer line", 20));
    auto glyphs = font.layoutLine("жé", 20);  // two code points from four bytes
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].codepoint, U'ж');
    EXPECT_GT(glyphs[1].x, 0);

    GameObject* o = widget("label", {100, 100}, {400, 200}, false);
    auto* label = o->addComponent<Label>();
    label->text = "one\ntwo";
    label->fontSize = 20;
    label->alignment = 8;  // lower right
    ui->refresh();
    const auto& cmds = ui->drawList().commands;
    // One draw command per line, in reading order. The box ends at (500, 300), which is where the
    // last line's right and bottom edges must be.
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[1].text, "two");
    EXPECT_FLOAT_EQ(cmds[1].rect.right(), 500);
    EXPECT_FLOAT_EQ(cmds[1].rect.bottom(), 300);
    EXPECT_FLOAT_EQ(cmds[0].rect.bottom(), cmds[1].rect.y);

    label->outline = true;  // four shadow copies under each line
    ui->refresh();
    // Two lines, each with four copies and the text itself: 2 x 5 = 10. The text comes last in its
    // group, so it covers its copies.
    EXPECT_EQ(ui->drawList().commands.size(), 10u);
    EXPECT_EQ(ui->drawList().commands.back().color, Color::white());
}

TEST_F(UiTest, TheGallerySceneDrawsEveryWidget) {
    // The fixture's own canvas is hidden so that the counts below come from the gallery.
    root->setActive(false);
    ASSERT_TRUE(engine->loadSceneNow("ui_gallery").ok());
    engine->runFrames(1);
    const DrawList& list = ui->drawList();
    auto count = [&](const std::string& texture) {
        return std::count_if(list.commands.begin(), list.commands.end(),
                             [&](const DrawCommand& c) { return c.texture == texture; });
    };
    EXPECT_EQ(count("ui/panel"), 9);  // nine-sliced
    EXPECT_EQ(count("ui/gallery_texture"), 1);
    // Five buttons, each cut into nine pieces like the panel.
    EXPECT_EQ(count("ui/button"), 5 * 9);
    bool utf8 = std::any_of(list.commands.begin(), list.commands.end(), [](const DrawCommand& c) {
        return c.kind == DrawCommand::Kind::Text && c.text.find("ж") != std::string::npos;
    });
    EXPECT_TRUE(utf8);
}

// The layout and the draw list are kept between frames; every kind of change must still
// show at once, in hit tests before any refresh and in the next draw list.
struct ChangeCase {
    const char* name;
    // May refresh partway through. Only what it changes after that refresh tests whether the kept
    // layout notices.
    std::function<void(GameObject& widget, GameObject& panel)> change;
    bool hitAfter;  // whether {50, 50} still hits the widget
};

// The widget spans 40 to 140 on both axes, so {50, 50} lies 10 px inside its corner and each case
// moves it off, covers it or leaves it there.
TEST_F(UiTest, KeptLayoutFollowsEveryChange) {
    const ChangeCase cases[] = {
        {"resized", [](GameObject& w, GameObject&) { w.getComponent<UiRect>()->size = {5, 5}; }, false},
        {"moved", [](GameObject& w, GameObject&) { w.getComponent<UiRect>()->position = {200, 0}; }, false},
        // One field of UiRect::layoutKey each (with size and position above), after a layout
        // that took the others, so that a field left out of the key shows here.
        {"anchored elsewhere", [this](GameObject& w, GameObject&) {
             // Stretched first: the box grows to 500 wide from the same corner and still covers
             // the point. Moving anchorMin to the far corner then starts it at 400 + 40 = 440.
             w.getComponent<UiRect>()->anchorMax = {1, 1};
             ui->refresh();
             w.getComponent<UiRect>()->anchorMin = {1, 1};
         }, false},
        {"stretched over the point", [this](GameObject& w, GameObject&) {
             // The box first spans x = -100 to 0 and misses the point. The wider anchors add half
             // the panel's 400, so it then reaches x = 200.
             w.getComponent<UiRect>()->position = {-100, 40};
             ui->refresh();
             w.getComponent<UiRect>()->anchorMax = {0.5f, 0};
         }, true},
        {"pivot moved", [](GameObject& w, GameObject&) { w.getComponent<UiRect>()->pivot = {1, 1}; }, false},
        {"sent below a sibling", [this](GameObject& w, GameObject& p) {
             // The sibling goes in at depth -1, under the widget, and is laid out there. Only the
             // later drop to -2 puts the widget beneath it.
             widget("under", {0, 0}, {100, 100}, true, &p)->getComponent<UiRect>()->depth = -1;
             ui->refresh();
             w.getComponent<UiRect>()->depth = -2;
         }, false},
        {"parent moved", [](GameObject&, GameObject& p) { p.getComponent<UiRect>()->position = {300, 300}; }, false},
        {"hidden", [](GameObject& w, GameObject&) { w.setActive(false); }, false},
        {"parent hidden", [](GameObject&, GameObject& p) { p.setActive(false); }, false},
        {"hit area disabled", [](GameObject& w, GameObject&) { w.getComponent<HitArea>()->setEnabled(false); }, false},
        {"hit area removed", [](GameObject& w, GameObject&) { w.world().remove(*w.getComponent<HitArea>()); }, false},
        {"removed", [](GameObject& w, GameObject&) { w.world().remove(w); }, false},
        {"moved to another parent", [](GameObject& w, GameObject&) { w.world().reparent(w, nullptr); }, false},
        {"a sibling added on top", [this](GameObject&, GameObject& p) { widget("cover", {0, 0}, {100, 100}, true, &p); }, false},
        {"the root's resolution", [](GameObject&, GameObject& p) {
             // Four times the reference size makes the scale 0.25, so the widget shrinks to 10 to
             // 35 and misses the point.
             p.transform().parent()->gameObject().getComponent<UiRoot>()->referenceResolution = {5120, 2880};
         }, false},
        {"text changed", [](GameObject& w, GameObject&) { w.getComponent<Label>()->text = "changed"; }, true},
    };
    for (const auto& c : cases) {
        GameObject* panel = widget("panel", {0, 0}, {400, 400}, false);
        GameObject* w = widget("w", {40, 40}, {100, 100}, true, panel);
        w->addComponent<Label>()->text = "before";
        // Builds the layout that is to be kept; without it the change would just be part of the
        // first layout.
        ui->refresh();
        ASSERT_EQ(ui->hitTest({50, 50}), w) << c.name;
        c.change(*w, *panel);
        // Asked before any frame or refresh, so a removed object must stop being hit at once, even
        // though its removal finishes later.
        EXPECT_EQ(ui->hitTest({50, 50}) == w, c.hitAfter) << c.name;
        // The raw pointers may dangle after the next frame. An ObjectRef tests false once its
        // object is gone, which the checks and the clean-up below rely on.
        ObjectRef kept(w), keptPanel(panel);
        engine->runFrames(1);  // removals happen at the end of the frame
        bool drawn = false, changedText = false;
        for (const auto& cmd : ui->drawList().commands) drawn |= cmd.text == "before", changedText |= cmd.text == "changed";
        EXPECT_EQ(kept && ui->hitTest({50, 50}) == kept.get(), c.hitAfter) << c.name;
        if (std::string(c.name) == "text changed") EXPECT_TRUE(changedText && !drawn) << c.name;
        if (std::string(c.name) == "hidden" || std::string(c.name) == "removed") EXPECT_FALSE(drawn) << c.name;
        // The widget is listed besides its panel because the reparented case leaves it outside the
        // panel.
        for (const ObjectRef& gone : {keptPanel, kept})
            if (gone) engine->world().remove(*gone.get());
        engine->runFrames(1);
        // Undoes the resolution case, so that later cases again work at scale 1.
        root->getComponent<UiRoot>()->referenceResolution = {1280, 720};
    }
}

// Sets its label's text when the pointer comes over it, as a button's highlight does.
class HoverText : public Component {
public:
    static void describe(TypeBuilder<HoverText>& t) { t.message("OnHover", &HoverText::OnHover); }
    // Needs a Label on the same object. The text is not put back when the pointer leaves.
    void OnHover(int on) {
        if (on) getComponent<Label>()->text = "hovered";
    }
};

// Changes spread over frames, each shown in the draw list of the frame that follows the last.
struct FramesCase {
    const char* name;
    std::function<void(GameObject& panel, Label& label)> steps;
    // Must equal the whole text of one draw command in the list built by the frame after the
    // steps.
    const char* drawnText;
};

TEST_F(UiTest, KeptDrawListFollowsChangesAcrossFrames) {
    engine->registry().add<HoverText>("HoverText");
    const FramesCase cases[] = {
        {"a label added under a hidden panel, then the panel shown",
         [this](GameObject& panel, Label&) {
             panel.setActive(false);
             engine->runFrames(1);
             // The label joins while its panel is hidden, and a frame passes before the panel is
             // shown, so showing it must bring in a label that no earlier list contained.
             widget("late", {0, 0}, {50, 50}, false, &panel)->addComponent<Label>()->text = "late";
             engine->runFrames(1);
             panel.setActive(true);
         },
         "late"},
        {"a label's text changed after an object joined and left elsewhere",
         [this](GameObject&, Label& label) {
             GameObject* other = widget("other", {600, 0}, {50, 50}, false);
             engine->runFrames(1);
             engine->world().remove(*other);
             // The first frame finishes the removal and the second runs with nothing new, so the
             // text is the only change left to notice.
             engine->runFrames(2);
             label.text = "after";
         },
         "after"},
        {"a label's text changed two levels down while nothing else changed",
         [this](GameObject&, Label& label) {
             engine->runFrames(3);
             label.text = "deep";
         },
         "deep"},
        // The new label may take the old one's memory: it must still be read as a new one.
        {"the label removed and another put in its place in the next frame",
         [this](GameObject&, Label& label) {
             // The object is fetched first, because the label must not be used after the frame
             // that removes it.
             GameObject& w = label.gameObject();
             engine->world().remove(label);
             engine->runFrames(1);
             w.addComponent<Label>()->text = "replacement";
         },
         "replacement"},
        {"a hit area removed and a label put in its place in the next frame",
         [this](GameObject& panel, Label&) {
             GameObject* other = widget("other", {200, 0}, {50, 50}, true, &panel);
             engine->runFrames(1);
             engine->world().remove(*other->getComponent<HitArea>());
             engine->runFrames(1);
             // The object again has as many components as before the removal, so a count alone
             // would not reveal the change.
             other->addComponent<Label>()->text = "in its place";
         },
         "in its place"},
        {"a hover message sent in the frame changes the label",
         [this](GameObject& panel, Label& label) {
             label.gameObject().addComponent<HitArea>();
             label.gameObject().addComponent<HoverText>();
             // Hidden while the pointer moves in, so no hover is sent yet. The message goes out in
             // the checked frame itself, and that same frame must already draw the new text.
             panel.setActive(false);
             ui->pointerMoved(0, {50, 50});
             engine->runFrames(1);
             panel.setActive(true);  // comes up under the resting mouse
         },
         "hovered"},
    };
    for (const auto& c : cases) {
        GameObject* panel = widget("panel", {0, 0}, {400, 400}, false);
        GameObject* w = widget("w", {40, 40}, {100, 100}, false, panel);
        auto* label = w->addComponent<Label>();
        label->text = "before";
        // Builds a list that shows "before", the kept state each case must then replace.
        engine->runFrames(1);
        c.steps(*panel, *label);
        // Exactly one frame is allowed for the last change to show.
        engine->runFrames(1);
        const auto& cmds = ui->drawList().commands;
        EXPECT_TRUE(std::any_of(cmds.begin(), cmds.end(), [&](const DrawCommand& d) { return d.text == c.drawnText; }))
            << c.name;
        engine->world().remove(*panel);
        engine->runFrames(1);
    }
}

TEST_F(UiTest, WidgetsOffTheScreenAreLeftOutUntilTheyComeIntoView) {
    GameObject* list = widget("list", {0, 0}, {400, 3000}, false);
    GameObject* far = widget("far", {0, 2000}, {400, 100}, true, list);
    far->addComponent<Sprite>()->image = "card";
    // A label whose box lies left of the screen but whose long text reaches into it.
    GameObject* reach = widget("reach", {-200, 10}, {10, 30}, false);
    auto* label = reach->addComponent<Label>();
    label->text = "a long line that runs well past its little box";
    auto has = [&](const std::string& texture) {
        const auto& cmds = ui->drawList().commands;
        return std::any_of(cmds.begin(), cmds.end(), [&](const DrawCommand& c) { return c.texture == texture; });
    };
    engine->runFrames(1);
    EXPECT_FALSE(has("card"));
    // One command in all: the label's single line. The card at y = 2000 is below the 720 px screen
    // and adds none.
    EXPECT_EQ(ui->drawList().commands.size(), 1u);  // the long label is kept

    // Only the parent moves. The card lands at 2000 - 1900 = 100, so it spans 100 to 200 and the
    // point at y = 110 hits it.
    list->getComponent<UiRect>()->position = {0, -1900};  // scrolled into view
    engine->runFrames(1);
    EXPECT_TRUE(has("card"));
    EXPECT_EQ(ui->hitTest({10, 110}), far);
}

}  // namespace
