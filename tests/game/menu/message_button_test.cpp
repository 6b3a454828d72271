// Message buttons in a real scene, driven through the UI system's pointer and controller
// input: which events send, with which argument, to whom.
#include <gtest/gtest.h>

#include "game/menu/menu.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::makeEngine;
using Trigger = MessageButton::Trigger;

namespace {

// A screen with the methods the buttons call; writes "object:method arg" for each call.
class Screen : public Component {
public:
    // The scene creates the Screen objects, so a test cannot hand each one its own list; one
    // static pointer serves them all. While it is null, calls go unrecorded.
    static inline std::vector<std::string>* journal = nullptr;
    static void describe(TypeBuilder<Screen>& t) {
        // Buttons name their method by string, so a method can be reached from functionName only
        // if it is registered here under that name.
        t.message("gamestart", &Screen::gamestart).message("tomainsc", &Screen::tomainsc);
        t.message("PingObject", &Screen::PingObject);
    }
    void gamestart(int i) { note("gamestart " + std::to_string(i)); }
    void tomainsc() { note("tomainsc"); }
    // An empty reference is written as "-", so a button that sent no object would show up in the
    // journal as "PingObject -" instead of crashing the test.
    void PingObject(ObjectRef o) { note("PingObject " + (o ? o->name : std::string("-"))); }
    void note(const std::string& s) {
        if (journal) journal->push_back(gameObject().name + ":" + s);
    }
};

using Entries = std::vector<std::string>;

// Pointer positions that match the layout of the "buttons" scene: the first four each lie on one
// button, and kAway lies clear of them. Moving a button in the scene means changing these too.
constexpr Vec2 kOnBtn{50, 50}, kOnIntBtn{250, 50}, kOnFamily{450, 50}, kOnSelf{650, 50}, kAway{900, 600};

class MessageButtonTest : public ::testing::Test {
protected:
    // Screen has to be registered and the journal connected before start() loads the scene that
    // uses them, and ui has to be found first because start() moves the pointer through it.
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.assetDir = testing_support::testData("game/menu");
        engine = makeEngine(o);
        engine->registry().add<Screen>("Screen");
        Screen::journal = &journal;
        ui = engine->findSystem<UiSystem>();
        start();
    }
    // The static pointer outlives the fixture, while the journal it points to is destroyed with
    // it.
    void TearDown() override { Screen::journal = nullptr; }
    // A fresh copy of the scene, away from the pointer's last place.
    void start() {
        // The pointer leaves before the load, so the new buttons do not begin under a hover left
        // by the previous action. The journal is cleared last, after the activating frame, so
        // whatever loading and activation send is not counted.
        ui->pointerMoved(0, kAway);
        ASSERT_TRUE(engine->loadSceneNow("buttons").ok());
        engine->runFrames(1);  // first activation
        journal.clear();
    }
    // Finds the button by its path under Canvas and dereferences the result, so the name has to
    // exist in the scene. Look it up again after each start(), which loads the scene anew.
    template <class T = Button>
    T* button(const std::string& name) {
        return engine->world().find("Canvas/" + name)->getComponent<T>();
    }
    void click(Vec2 p) {
        ui->pointerDown(0, p);
        ui->pointerUp(0, p);
    }
    // Hands out the journal and leaves it empty, so each call returns just the sends since the
    // previous call.
    Entries take() { return std::exchange(journal, {}); }

    Entries journal;
    std::unique_ptr<Engine> engine;
    UiSystem* ui = nullptr;
};

// Each action starts from its own setup; the sends are counted after the setup.
struct Action {
    // Shown in the failure message to tell which action gave the wrong count.
    const char* name;
    // What setup sends is thrown away; what act sends is compared with the expected table.
    std::function<void(UiSystem&)> setup, act;
};

TEST_F(MessageButtonTest, EachTriggerSendsOnItsOwnEventsOnly) {
    auto down = [](UiSystem& u) { u.pointerDown(0, kOnBtn); };
    auto up = [](UiSystem& u) { u.pointerUp(0, kOnBtn); };
    auto over = [](UiSystem& u) { u.pointerMoved(0, kOnBtn); };
    // Both events go in without a frame between them, so two of these in a row are close enough to
    // make a double-click.
    auto clickOnce = [&](UiSystem& u) { down(u), up(u); };
    // The order here is the column order of the table below. For OnPress the row is 0, 0, 1, 0, 1,
    // 2: the fourth action has its press in the setup, so it counts 0, while a double-click holds
    // two presses. Releasing elsewhere still counts for OnRelease, because the pressed button gets
    // the release, but not for OnClick; moving off it also counts once for OnMouseOut.
    const Action actions[] = {
        {"hover in", [](UiSystem& u) { u.pointerMoved(0, kAway); }, over},
        {"hover out", over, [](UiSystem& u) { u.pointerMoved(0, kAway); }},
        {"press", over, down},
        {"press, then release elsewhere", down,
         [](UiSystem& u) { u.pointerMoved(0, kAway), u.pointerUp(0, kAway); }},
        {"click", over, clickOnce},
        {"double-click", over, [&](UiSystem& u) { clickOnce(u), clickOnce(u); }},
    };
    // Sends per action, in the order above.
    const std::pair<Trigger, std::array<int, 6>> expected[] = {
        {Trigger::OnClick, {0, 0, 0, 0, 1, 2}},       {Trigger::OnMouseOver, {1, 0, 0, 0, 0, 0}},
        {Trigger::OnMouseOut, {0, 1, 0, 1, 0, 0}},    {Trigger::OnPress, {0, 0, 1, 0, 1, 2}},
        {Trigger::OnRelease, {0, 0, 0, 1, 1, 2}},     {Trigger::OnDoubleClick, {0, 0, 0, 0, 0, 1}},
    };
    // The second pass repeats all 36 combinations with the name cleared and expects no sends.
    for (bool named : {true, false}) {
        for (const auto& [trigger, sends] : expected) {
            for (std::size_t a = 0; a < std::size(actions); ++a) {
                // A fresh scene for each combination keeps a hover, a press or a recent click from
                // carrying over, which could otherwise turn a single click into a double one.
                start();
                button("Btn")->trigger = trigger;
                if (!named) button("Btn")->functionName.clear();  // an empty name never sends
                actions[a].setup(*ui);
                // Drops what the setup itself sent. With OnMouseOver, for example, the setup of
                // "press" already sends once as the pointer arrives.
                take();
                actions[a].act(*ui);
                EXPECT_EQ(static_cast<int>(take().size()), named ? sends[a] : 0)
                    << "trigger " << static_cast<int>(trigger) << ", " << actions[a].name << (named ? "" : ", no name");
            }
        }
    }
}

// The journal is left untouched between the two IntBtn clicks, so the single comparison checks
// both numbers and their order: 2 from the scene, then 5 from the changed field.
TEST_F(MessageButtonTest, ButtonSendsItsOwnObjectAndIntButtonItsNumber) {
    click(kOnBtn);
    EXPECT_EQ(take(), (Entries{"Screen:PingObject Btn"}));
    click(kOnIntBtn);
    button<UIButtonMessageInt>("IntBtn")->num = 5;  // the value at the moment of sending
    click(kOnIntBtn);
    EXPECT_EQ(take(), (Entries{"Screen:gamestart 2", "Screen:gamestart 5"}));
    button<UIButtonMessageInt>("IntBtn")->functionName = "tomainsc";  // takes no argument: simply called
    click(kOnIntBtn);
    EXPECT_EQ(take(), (Entries{"Screen:tomainsc"}));
}

TEST_F(MessageButtonTest, IncludeChildrenReachesTheActiveHierarchyDepthFirst) {
    click(kOnFamily);
    EXPECT_EQ(take(), (Entries{"Screen:tomainsc", "A:tomainsc", "B:tomainsc", "B1:tomainsc"}));
    // Switching B off silences B1 as well, since a child of an inactive object is not active in
    // the hierarchy.
    engine->world().find("Screen/B")->setActive(false);
    click(kOnFamily);
    EXPECT_EQ(take(), (Entries{"Screen:tomainsc", "A:tomainsc"}));
}

TEST_F(MessageButtonTest, AnEmptyTargetBecomesTheButtonsOwnObject) {
    Button* self = button("Self");
    // The activating frame in start() has already run and the target is still empty, so it is
    // filled in by the send, and the button keeps it afterwards.
    EXPECT_FALSE(self->target);
    click(kOnSelf);
    EXPECT_EQ(take(), (Entries{"Self:tomainsc"}));
    EXPECT_EQ(self->target, &self->gameObject());
}

TEST_F(MessageButtonTest, AReceiverWithoutTheMethodIsLeftAloneQuietly) {
    button("Btn")->functionName = "nosuchmethod";
    // The line count is taken just before the click, so even one warning about the missing method
    // would fail the comparison.
    std::size_t lines = engine->log().lines().size();
    click(kOnBtn);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(engine->log().lines().size(), lines);
}

TEST_F(MessageButtonTest, ReEnablingReplaysTheHoverState) {
    Button* b = button("Btn");
    b->trigger = Trigger::OnMouseOut;
    ui->pointerMoved(0, kAway);
    for (int i = 0; i < 2; ++i) {  // every re-enabling away from the pointer sends again
        b->setEnabled(false);
        EXPECT_TRUE(take().empty());
        // No frame runs between enabling and the check: the replay is sent from within
        // setEnabled() itself.
        b->setEnabled(true);
        EXPECT_EQ(take().size(), 1u);
    }

    b->trigger = Trigger::OnMouseOver;
    b->setEnabled(false);
    // The pointer arrives while the button is disabled, so the later send can only come from
    // reading the pointer's place at the moment of enabling.
    ui->pointerMoved(0, kOnBtn);  // a disabled button sends nothing for any event
    click(kOnBtn);
    EXPECT_TRUE(take().empty());
    b->setEnabled(true);  // the pointer is over it now
    EXPECT_EQ(take(), (Entries{"Screen:PingObject Btn"}));
}

TEST_F(MessageButtonTest, TheFirstEnablingBeforeActivationSendsNothing) {
    auto* o = engine->createObject("late");
    auto* b = o->addComponent<Button>();
    b->trigger = Trigger::OnMouseOut;  // not highlighted: a replay would send
    b->target = engine->world().find("Screen");
    b->functionName = "tomainsc";
    // mStarted turns true in the first frame. Until then enabling does not replay the hover state,
    // although OnMouseOut with the pointer away is just the case that sends in the test above.
    EXPECT_FALSE(b->mStarted);
    engine->runFrames(1);
    EXPECT_TRUE(b->mStarted);
    EXPECT_TRUE(take().empty());
}

TEST_F(MessageButtonTest, SelectionCountsAsHoverOnlyWithTheController) {
    Button* b = button("Btn");
    GameObject* btn = &b->gameObject();
    b->trigger = Trigger::OnMouseOver;
    ui->select(btn);  // a mouse selection: nothing
    EXPECT_TRUE(take().empty());
    // Clears the mouse selection, so that the same button can be newly selected under the
    // controller scheme.
    ui->select(nullptr);
    ui->setControlScheme(ControlScheme::Controller);
    ui->select(btn);
    EXPECT_EQ(take().size(), 1u);

    b->trigger = Trigger::OnMouseOut;  // a deselection always ends the hover
    // The scheme goes back to Mouse before the deselection, which shows that ending the hover does
    // not depend on the controller, unlike starting it.
    ui->setControlScheme(ControlScheme::Mouse);
    ui->select(nullptr);
    EXPECT_EQ(take().size(), 1u);

    b->trigger = Trigger::OnMouseOver;  // navigation selects in the controller scheme
    // The scheme is still Mouse and nothing is selected, so the send shows that navigate() itself
    // counts as controller input.
    ui->navigate(NavDirection::Left);
    EXPECT_EQ(ui->selected(), btn);
    EXPECT_EQ(take().size(), 1u);
}

TEST(GalleryButtons, TheGallerysButtonsReachItsProbe) {
    auto engine = makeEngine();
    ASSERT_TRUE(engine->loadSceneNow("ui_gallery").ok());
    engine->runFrames(1);
    auto* ui = engine->findSystem<UiSystem>();
    // The last two clicks share one point with no frame between them, so together they make the
    // double-click.
    for (Vec2 p : {Vec2{200, 650}, Vec2{420, 650}, Vec2{1080, 650}, Vec2{1080, 650}}) {
        ui->pointerDown(0, p);
        ui->pointerUp(0, p);
    }
    ui->pointerMoved(0, {640, 650});
    ui->pointerDown(0, {860, 650});
    const auto& log = engine->log();
    EXPECT_TRUE(log.contains("Probe got PingObject from ClickButton"));
    EXPECT_TRUE(log.contains("Probe got PingInt 2"));
    EXPECT_TRUE(log.contains("Probe got PingInt 3"));
    // Matches whole lines, so "Probe got PingObject from ClickButton" and the PingInt lines are
    // not counted among the two.
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "Probe got Ping"), 2);  // hover, double-click
}

}  // namespace
