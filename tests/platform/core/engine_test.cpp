// The frame order, object lifecycle, waiting routines, messages and scene loading, driven
// through a real engine and real scene files.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/core.h"
#include "platform/core/scene_loader.h"
#include "support/test_engine.h"
#include "tests/platform/core/recorder.h"

using namespace platform;
using testing_support::makeEngine;

namespace {

using EngineTest = RecorderTest;

using Entries = std::vector<std::string>;

// With the fixed step as long as a frame, each frame has exactly one fixed step and the whole
// order can be listed. Creation and enabling happen inside addComponent, while start waits for the
// first frame and comes before its fixed step.
TEST_F(EngineTest, FrameOrderOfOneComponent) {
    engine->time().fixedDeltaTime = 1.0f / 60.0f;
    GameObject* o = engine->createObject("x");
    o->addComponent<Recorder>()->label = "x";  // created before the label is set
    EXPECT_EQ(take(), (Entries{"r:create", "r:enable"}));
    engine->runFrames(1);
    EXPECT_EQ(take(), (Entries{"x:start", "x:fixed", "x:frame", "x:late", "x:gui"}));
    // Removal waits for the end of the frame, so the object still gets every call of that frame
    // before it is disabled and removed.
    engine->remove(*o);
    engine->runFrames(1);
    EXPECT_EQ(take(), (Entries{"x:fixed", "x:frame", "x:late", "x:gui", "x:disable", "x:remove"}));
    EXPECT_EQ(engine->world().find("x"), nullptr);
}

// Makes one object with a Recorder from inside a frame. The child's label is set only after
// addComponent has returned, so the child's create and enable entries still carry the default
// label r.
class Spawner : public Component {
public:
    std::string childLabel;
    void onFrame() override {
        // Without the flag a new child would appear in each frame and fill the record.
        if (spawned) return;
        spawned = true;
        auto* r = engine().createObject("late")->addComponent<Recorder>();
        r->label = childLabel;
    }
    bool spawned = false;
};

TEST_F(EngineTest, ComponentMadeMidFrameStartsBeforeItsFirstFrame) {
    // Frames of 1/60 s add up to far less than 10 s here, so no fixed entries appear.
    engine->time().fixedDeltaTime = 10;  // no fixed steps in the way
    engine->createObject("spawner")->addComponent<Spawner>()->childLabel = "late";
    engine->runFrames(1);
    // Made during onFrame: created and enabled at once, no per-frame calls before its start.
    EXPECT_EQ(take(), (Entries{"r:create", "r:enable"}));
    // The start held over from the last frame comes first, followed by the usual calls of a full
    // frame.
    engine->runFrames(1);
    EXPECT_EQ(take(), (Entries{"late:start", "late:frame", "late:late", "late:gui"}));
}

TEST_F(EngineTest, InactiveObjectsWaitForCreationAndRelayEnabling) {
    GameObject* parent = engine->createObject("parent");
    // The parent is hidden before the child is added; otherwise the child's create and enable
    // hooks would run at once inside addRecorder.
    parent->setActive(false);
    Recorder* child = addRecorder("child", parent);
    EXPECT_TRUE(take().empty());  // nothing runs inside a hidden hierarchy
    parent->setActive(true);
    // The postponed creation runs now, once, and enabling follows it. The label is set by this
    // time, so the entries say child and not r.
    EXPECT_EQ(take(), (Entries{"child:create", "child:enable"}));
    child->setEnabled(false);
    child->setEnabled(true);
    parent->setActive(false);
    // Hiding the parent disables the child just as setEnabled does, and create does not come
    // again.
    EXPECT_EQ(take(), (Entries{"child:disable", "child:enable", "child:disable"}));
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    // Hiding a parent leaves the child's own flag alone, which is how the child comes back when
    // the parent is shown again.
    EXPECT_TRUE(child->gameObject().activeSelf());
}

TEST_F(EngineTest, RemovalHappensAtTheEndOfTheFrameAndHandlesGoStale) {
    Recorder* r = addRecorder("doomed");
    GameObject* child = engine->createObject("kid", &r->gameObject());
    // Three handles are taken while everything is alive, to the object, its child and its
    // component. After the removal each has to report by itself that its target is gone.
    ObjectRef objectRef = r->gameObject().ref();
    ObjectRef childRef = child->ref();
    Ref<Recorder> componentRef(r);
    engine->remove(r->gameObject());
    EXPECT_TRUE(objectRef);  // still there until the frame ends
    EXPECT_TRUE(child->isBeingRemoved()) << "a child goes with its parent";
    engine->runFrames(1);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    // A stale handle gives null, never a pointer to the freed object.
    EXPECT_EQ(objectRef.get(), nullptr);
}

// The scale in force is 0 while any hold lasts and otherwise the one last asked for, so what is
// asked for under a hold (a loading screen under an ad card) is what the last release gives back.
TEST(GameTimeTest, HoldsStopTheClockAndTheLastReleaseGivesBackTheScaleLastAskedFor) {
    // The clock is used on its own, with no engine and no frames, so nothing but the calls below
    // changes the scale.
    GameTime t;
    t.setTimeScale(0.5f);
    t.holdTimeScale(GameTime::kHunt);
    EXPECT_EQ(t.timeScale(), 0);
    t.holdTimeScale(GameTime::kAdCard);
    // Stored but not in force. It replaces the 0.5 asked for before the holds, and is therefore
    // what the last release gives back.
    t.setTimeScale(1);
    EXPECT_EQ(t.timeScale(), 0);
    // Each holder releases under its own name, so ending one hold leaves the other in place.
    t.releaseTimeScale(GameTime::kHunt);
    EXPECT_EQ(t.timeScale(), 0) << "the card still holds";
    EXPECT_TRUE(t.timeScaleHeld());
    t.releaseTimeScale(GameTime::kAdCard);
    EXPECT_EQ(t.timeScale(), 1);
    t.releaseTimeScale(GameTime::kAdCard);  // a release without a hold changes nothing
    EXPECT_EQ(t.timeScale(), 1);
    EXPECT_FALSE(t.timeScaleHeld());
}

TEST_F(EngineTest, DelayedRemovalFollowsTheGameClock) {
    Recorder* r = addRecorder("timed");
    ObjectRef ref = r->gameObject().ref();
    engine->remove(r->gameObject(), 0.5f);
    // 0.5 s is 30 frames. After 29 the object is still there, the 100 frames at scale 0 add
    // nothing, and the last 2 bring the game clock to 31 frames, just past the delay.
    engine->runFrames(29);
    EXPECT_TRUE(ref);
    engine->time().setTimeScale(0);
    engine->runFrames(100);
    EXPECT_TRUE(ref) << "a frozen clock holds the removal";
    engine->time().setTimeScale(1);
    engine->runFrames(2);
    EXPECT_FALSE(ref);
}

// Routines that write to a list owned by the test. That list must be set before a routine starts
// and must outlive it, since out is only a plain pointer.
class Waiter : public Component {
public:
    std::vector<std::string>* out = nullptr;
    Routine waitGame() {
        out->push_back("game begins");
        co_await waitSeconds(1.0);
        out->push_back("game done");
    }
    Routine waitReal() {
        co_await waitRealSeconds(1.0);
        out->push_back("real done");
    }
    Routine everyFrame(int n) {
        for (int i = 0; i < n; ++i) {
            // The wait comes first, so starting this routine writes nothing. Its first entry comes
            // in the next frame and carries the frame count of the moment it resumes.
            co_await nextFrame();
            out->push_back("tick " + std::to_string(engine().time().frameCount));
        }
    }
    // The operation is taken by value, so the waiting routine holds its own share of it and it
    // cannot vanish during the wait.
    Routine onOperation(std::shared_ptr<AsyncOperation> op) {
        co_await waitFor(op);
        out->push_back("operation done");
    }
};

TEST_F(EngineTest, RoutinesFreezeAtTimeScaleZeroButRealTimeGoesOn) {
    std::vector<std::string> out;
    auto* w = engine->createObject("w")->addComponent<Waiter>();
    w->out = &out;
    engine->time().setTimeScale(0);
    w->startRoutine(w->waitGame());
    w->startRoutine(w->waitReal());
    EXPECT_EQ(out, (Entries{"game begins"}));  // runs at once up to its first wait
    // Two seconds of real time pass, enough for the one-second real wait, while the game clock
    // gets no further at scale 0.
    engine->runFrames(120);
    EXPECT_EQ(out, (Entries{"game begins", "real done"}));
    engine->time().setTimeScale(1);
    // 59 frames are just short of one game second and the 2 that follow go past it, so the frozen
    // time was not counted towards the wait.
    engine->runFrames(59);
    EXPECT_EQ(out.size(), 2u);
    engine->runFrames(2);
    EXPECT_EQ(out.back(), "game done");
}

// The headless frame is the engine's option: a second of frames is a second of both clocks
// at every rate, and a rate with no frame time is refused by name.
TEST(HeadlessFrames, EachLastsOneOverTheFrameRate) {
    for (int rate : {15, 60, 144}) {
        testing_support::TestEngineOptions o;
        o.frameRate = rate;
        // Only the clocks matter here, so physics is left out.
        o.physics = false;
        auto engine = makeEngine(o);
        EXPECT_FLOAT_EQ(engine->headlessFrameTime(), 1.0f / static_cast<float>(rate));
        // As many frames as the rate make one second: 144 frames of 1/144 s. Such steps are not
        // exact in binary, so the sums are compared with a small tolerance.
        engine->runFrames(rate);
        EXPECT_NEAR(engine->time().time, 1.0, 1e-5) << rate;
        EXPECT_NEAR(engine->time().unscaledTime, 1.0, 1e-5) << rate;
        EXPECT_FLOAT_EQ(engine->time().unscaledDeltaTime, 1.0f / static_cast<float>(rate));
    }
    EngineOptions none;
    none.frameRate = 0;
    none.echoLog = false;
    // The refusal has to come from the constructor as an exception; getting past it is the
    // failure.
    try {
        Engine engine(none);
        ADD_FAILURE() << "a frame rate of 0 was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("headless frame rate"), std::string::npos) << e.what();
    }
}

TEST_F(EngineTest, RoutinesResumeInStartOrderAfterTheFrameAndEndWithTheirComponent) {
    std::vector<std::string> out;
    auto* a = engine->createObject("a")->addComponent<Waiter>();
    auto* b = engine->createObject("b")->addComponent<Waiter>();
    a->out = b->out = &out;
    auto op = std::make_shared<AsyncOperation>();
    // b starts before a though it was created after it, and the operation's waiter starts last.
    // Resuming keeps this order, and b comes before a in frames 1 and 2.
    b->startRoutine(b->everyFrame(5));
    a->startRoutine(a->everyFrame(5));
    a->startRoutine(a->onOperation(op));
    engine->runFrames(1);
    EXPECT_EQ(out, (Entries{"tick 1", "tick 1"}));
    // Completing the operation does not resume the waiter on the spot: its entry comes in the next
    // frame, after both ticks.
    op->complete();
    // b is still there for the next frame and ticks once more, because routines resume before
    // removals are carried out. In frame 3 only a is left to tick.
    engine->remove(b->gameObject());
    engine->runFrames(2);
    EXPECT_EQ(out, (Entries{"tick 1", "tick 1", "tick 2", "tick 2", "operation done", "tick 3"}));
    // What remains is a's ticking routine with 3 of its 5 rounds done. The waiter has finished,
    // and b's routine ended with its component.
    EXPECT_EQ(engine->routines().count(), 1u);
}

TEST_F(EngineTest, MessagesReachEveryDeclaringComponentWithOrWithoutArgument) {
    Recorder* r = addRecorder("m");
    // Two components of one type on the same object: each message must reach both, in the order
    // they were added.
    auto* second = r->gameObject().addComponent<Recorder>();
    second->label = "m2";
    r->gameObject().addComponent<Waiter>();  // declares nothing: not a receiver
    // Drops the create and enable entries so that the list below holds messages only.
    take();
    engine->sendMessage(r->gameObject(), "Ping");
    engine->sendMessage(r->gameObject(), "TakeInt", 7);
    engine->sendMessage(r->gameObject(), "Ping", 3);  // a method without parameter ignores the argument
    engine->sendMessage(r->gameObject(), "TakeObject", ObjectRef(&r->gameObject()));
    engine->sendMessage(r->gameObject(), "NoSuchMethod", 1);  // no receiver: nothing happens
    EXPECT_EQ(take(), (Entries{"m:Ping", "m2:Ping", "m:TakeInt 7", "m2:TakeInt 7", "m:Ping", "m2:Ping",
                               "m:TakeObject", "m2:TakeObject"}));
    EXPECT_EQ(r->lastObject.get(), &r->gameObject());
    // Reaching a method that needs an argument without one is an error worth a log line, whereas a
    // message that no component declares passes in silence.
    engine->sendMessage(r->gameObject(), "TakeInt");  // missing argument: logged, not called
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(engine->log().containsPart("takes an argument of another kind"));
}

TEST_F(EngineTest, SceneFileBuildsObjectsFieldsAndReferences) {
    ASSERT_TRUE(engine->loadSceneNow("basic"));
    EXPECT_EQ(engine->activeSceneName(), "basic");
    // loadScene can be given a number instead of a name, and that number counts from 0 in this
    // list.
    EXPECT_EQ(engine->buildOrder(), (Entries{"basic", "other"}));
    GameObject* a = engine->world().find("A");
    ASSERT_NE(a, nullptr);
    auto* ra = a->getComponent<Recorder>();
    // A reference written in the scene file reaches an inactive object, while the lookup by path
    // further down skips it.
    ASSERT_TRUE(ra->target);
    EXPECT_EQ(ra->target->name, "Child");
    EXPECT_FALSE(ra->target->activeInHierarchy());
    GameObject* b = engine->world().findWithTag("Enemy");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->layer(), 9);
    EXPECT_EQ(b->transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(engine->world().find("B/Child"), nullptr) << "inactive objects are not found";
    auto* s = engine->world().find("Spawner")->getComponent<Recorder>();
    EXPECT_EQ(s->numbers, (std::vector<int>{3, 0, 10}));
    // The hidden object's component is neither created nor enabled.
    EXPECT_EQ(take(), (Entries{"a:create", "a:enable", "inner:create", "inner:enable", "s:create", "s:enable"}));
}

TEST_F(EngineTest, TemplateCopiesCarryChildrenFieldsAndInnerReferences) {
    ASSERT_TRUE(engine->loadSceneNow("basic"));
    auto* s = engine->world().find("Spawner")->getComponent<Recorder>();
    // The first copy is placed where the caller says; the second, made without a position, keeps
    // the template's own.
    GameObject* one = engine->instantiate(s->spawn, Vec3(10, 0, 0), Quat::identity());
    GameObject* two = engine->instantiate(s->spawn);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->tag, "item_bullet");
    EXPECT_EQ(one->transform().position(), Vec3(10, 0, 0));
    EXPECT_EQ(two->transform().position(), Vec3(0, 5, 0));
    auto* r1 = one->getComponent<Recorder>();
    auto* r2 = two->getComponent<Recorder>();
    // Each copy's reference must lead to its own Lid. Sharing one would let a change to one copy
    // reach the other.
    EXPECT_EQ(r1->target.get(), &one->transform().find("Lid")->gameObject());
    EXPECT_EQ(r2->target.get(), &two->transform().find("Lid")->gameObject());
    EXPECT_EQ(engine->world().findAllWithTag("item_bullet").size(), 2u);
}

// An override changes the copy's own component in place (no second one) and keeps what it
// does not name; a type the object lacks is added, its references read from the file's roots.
TEST_F(EngineTest, TemplateOverridesSetTheCopysFieldsAndLeaveOtherCopiesAlone) {
    ASSERT_TRUE(engine->loadSceneNow("overrides"));
    GameObject* fast = engine->world().find("Fast");
    ASSERT_NE(fast, nullptr);
    // Checked before the fields, since getComponent gives a single component and a second one
    // could go unnoticed.
    ASSERT_EQ(fast->getComponents<Recorder>().size(), 1u);
    auto* r = fast->getComponent<Recorder>();
    EXPECT_EQ(r->label, "fast");
    EXPECT_EQ(r->numbers, (std::vector<int>{7}));
    EXPECT_EQ(r->target.get(), engine->world().find("Fast/Lid")) << "the template's own reference stays";
    // The template's Lid has no Recorder, as the Plain copy shows below, so this one was added by
    // the override. Its target is the copy's root, found by a path that starts at the top of the
    // file.
    auto* lid = engine->world().find("Fast/Lid")->getComponent<Recorder>();
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->target.get(), fast);
    EXPECT_EQ(engine->world().find("Plain")->getComponent<Recorder>()->label, "crate");
    EXPECT_EQ(engine->world().find("Plain/Lid")->getComponent<Recorder>(), nullptr);
    // The entries carry the final labels and not r, so the fields, overrides included, are in
    // place before any create hook runs.
    EXPECT_EQ(take(), (Entries{"fast:create", "fast:enable", "lid:create", "lid:enable", "crate:create", "crate:enable"}));
}

TEST_F(EngineTest, SceneChangeKeepsOnlySurvivorsAndHappensAtTheEndOfTheFrame) {
    ASSERT_TRUE(engine->loadSceneNow("basic"));
    // The mark is set on A alone; Inner, checked below, survives because it is A's child.
    engine->world().find("A")->markSurviveSceneChanges();
    take();
    // Number 1 is the second scene of the build order, other. The call only notes the wish, and
    // basic stays active until the frame ends.
    engine->loadScene(1);
    EXPECT_EQ(engine->activeSceneName(), "basic");
    engine->runFrames(1);
    EXPECT_EQ(engine->activeSceneName(), "other");
    EXPECT_NE(engine->world().find("A"), nullptr);
    EXPECT_NE(engine->world().find("A/Inner"), nullptr);
    EXPECT_EQ(engine->world().find("Spawner"), nullptr);
    EXPECT_NE(engine->world().find("Other"), nullptr);
}

TEST_F(EngineTest, UnknownSceneLogsAndKeepsTheCurrentOne) {
    ASSERT_TRUE(engine->loadSceneNow("basic"));
    engine->loadScene("nowhere");
    // The build order has two scenes, so 7 is out of range. Like the unknown name, it gives a log
    // line and leaves the active scene alone.
    engine->loadScene(7);
    engine->runFrames(1);
    EXPECT_EQ(engine->activeSceneName(), "basic");
    EXPECT_TRUE(engine->log().contains("cannot load scene 'nowhere': no such scene (scenes/nowhere.json)"));
    EXPECT_TRUE(engine->log().containsPart("cannot load scene #7"));
}

// One scene file with a fault, and a part of the error it has to cause. Both pointers are to
// string literals, so copying a case is harmless.
struct BadScene {
    const char* scene;
    const char* message;
};

// GoogleTest finds this overload by the type of its argument and prints the scene name for a
// failed case, where it would otherwise show raw bytes.
void PrintTo(const BadScene& b, std::ostream* os) { *os << b.scene; }

class BadSceneTest : public EngineTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, StopsTheLoadNamingFileObjectAndFieldAndKeepsTheScene) {
    ASSERT_TRUE(engine->loadSceneNow("basic"));
    // Empties the record after the good load, so that any entry seen later can only come from the
    // failed one.
    take();
    Status s = engine->loadSceneNow(GetParam().scene);
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().find(GetParam().message), std::string::npos) << s.error();
    EXPECT_EQ(engine->activeSceneName(), "basic");
    EXPECT_NE(engine->world().find("A"), nullptr);
    EXPECT_EQ(engine->world().find("Good"), nullptr) << "nothing of a failed load stays";
    // A file is built completely before its first hook runs. Scripts therefore never see half a
    // scene, and a failed load can be dropped without calling their disable or remove hooks.
    EXPECT_TRUE(take().empty()) << "no hook ran for the failed load";
}

// The scene name also becomes the test name, so it has to be unique in the list and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadSceneTest,
    ::testing::Values(
        BadScene{"unknown_type", "scenes/unknown_type.json: object 'Broken', component 'Nope': unknown component type"},
        BadScene{"unknown_field", "object 'Broken', component 'Recorder', field 'colour': unknown field"},
        BadScene{"wrong_type", "field 'label': expected string, got integer"},
        BadScene{"bad_ref", "field 'target': no object at path 'Missing/Thing'"},
        BadScene{"bad_template", "field 'spawn': no template 'Props/Nothing'"},
        BadScene{"bad_list", "field 'numbers': element 1: expected an integer, got number"},
        BadScene{"override_unknown_type", "object 'Crate', component 'Nope': unknown component type"},
        BadScene{"override_unknown_field", "object 'Crate', component 'Recorder', field 'colour': unknown field"},
        BadScene{"override_no_object", "object 'Crate', override: no object at path 'Lid/Hinge' in the copy"},
        BadScene{"override_unknown_key", "object 'Crate', override: unknown key 'path'"},
        BadScene{"override_no_template", "object 'Broken': \"overrides\" changes a copy of a template"},
        BadScene{"not_json", "not valid JSON"}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST_F(EngineTest, FindsComponentsInSceneOrderAndSkipsHiddenOnes) {
    ASSERT_TRUE(engine->loadSceneNow("basic"));
    auto all = engine->world().findComponents<Recorder>();
    // The three are a, inner and the spawner. The hidden child's Recorder is left out, and the
    // single lookup gives the first of this same order.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->label, "a");
    EXPECT_EQ(all[1]->label, "inner");
    EXPECT_EQ(engine->world().findComponent<Recorder>()->label, "a");
}

TEST_F(EngineTest, QuitTellsEveryComponentOnce) {
    addRecorder("q");
    take();
    engine->quit();
    // Asking to quit a second time must not reach the components again, or they would do their
    // closing work twice.
    engine->quit();
    EXPECT_EQ(take(), (Entries{"q:quit"}));
}

TEST_F(EngineTest, FixedStepsFollowTheTimeScaleAndTheStepLength) {
    auto counter = addRecorder("f");
    (void)counter;
    engine->time().fixedDeltaTime = 1.0f / 60.0f;
    take();
    engine->runFrames(10);
    // Reading the count also empties the record, so each result covers only the frames since the
    // last call.
    auto fixedCount = [&] {
        auto e = take();
        return std::count(e.begin(), e.end(), std::string("f:fixed"));
    };
    EXPECT_EQ(fixedCount(), 10);
    engine->time().setTimeScale(0);
    engine->runFrames(10);
    EXPECT_EQ(fixedCount(), 0);
    engine->time().setTimeScale(0.5f);
    // At half speed a frame brings 0.5/60 s of game time. With the step cut by the same half there
    // is one step per frame, 10 in all; with the old step there would be only about 5.
    engine->time().fixedDeltaTime = 0.5f / 60.0f;  // slow motion shortens the step
    engine->runFrames(10);
    EXPECT_EQ(fixedCount(), 10);
}


// Scene files written for one test: hostile shapes that must end in one error, not a crash.
class HostileSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directories are made before the engine, which is given this path as its asset root.
        std::filesystem::create_directories(assets.path() / "scenes");
        std::filesystem::create_directories(assets.path() / "templates");
        testing_support::TestEngineOptions o;
        o.assetDir = assets.path();
        engine = makeEngine(o);
    }
    void write(const std::string& file, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a load looks for it.
        std::ofstream(assets.path() / file) << text;
    }
    // Wraps a leaf in the given number of objects, which makes depth + 1 levels: nested(1) is one
    // object n with the leaf as its child.
    static std::string nested(int depth) {
        std::string open, close;
        for (int i = 0; i < depth; ++i) open += R"({"name":"n","children":[)", close += "]}";
        return R"({"objects":[)" + open + R"({"name":"leaf"})" + close + "]}";
    }
    // Declared before the engine and so destroyed after it: the files stay in place for as long as
    // the engine lives.
    TempDir assets;
    std::unique_ptr<Engine> engine;
};

TEST_F(HostileSceneTest, NamesNoFileCanHaveAreNoSuchScene) {
    // With .json added the name has 256 characters, one more than common file systems allow. The
    // second name is too long only in the part after the slash. Asking the file system about such
    // names is an error of its own, which has to end as a plain missing scene.
    const std::string tooLong(251, 's');
    const std::string partTooLong = "ok/" + std::string(300, 'p');
    for (const std::string& name : {tooLong, partTooLong}) {
        Status s = engine->loadSceneNow(name);
        ASSERT_FALSE(s.ok());
        EXPECT_NE(s.error().find("no such scene"), std::string::npos) << s.error();
        // Clears what the direct load may have logged, so that the single line expected below
        // comes from loadScene.
        engine->log().clear();
        engine->loadScene(name);  // what a loading screen does with its target
        engine->runFrames(1);
        ASSERT_EQ(engine->log().lines().size(), 1u);
        EXPECT_EQ(engine->log().lines()[0], "cannot load scene '" + name + "': no such scene (scenes/" + name + ".json)");
    }
    // The same limit reached through a template's name inside a scene that itself loads normally.
    write("scenes/long_template.json", R"({"objects":[{"template":")" + std::string(300, 't') + R"("}]})");
    Status s = engine->loadSceneNow("long_template");
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().find("no template 'ttt"), std::string::npos) << s.error();
}

TEST_F(HostileSceneTest, NestingPastTheLimitIsRefusedNamingTheFile) {
    // Far past the limit, where recursion without a check could use up the stack.
    write("scenes/deep.json", nested(10000));
    Status s = engine->loadSceneNow("deep");
    ASSERT_FALSE(s.ok());
    // Searching backwards from position 0 can match only at the start, so the message has to open
    // with the file's name.
    EXPECT_EQ(s.error().rfind("scenes/deep.json: objects nest deeper than 256 levels", 0), 0u) << s.error();
    // One less than the limit because the leaf adds a level: 255 wrappers and the leaf make
    // exactly 256, the deepest tree still accepted.
    write("scenes/deep_enough.json", nested(SceneLoader::kMaxObjectDepth - 1));
    EXPECT_TRUE(engine->loadSceneNow("deep_enough").ok());
    // Templates count too: each level here is a template holding the next.
    for (int i = 0; i < 300; ++i)
        write("templates/t" + std::to_string(i) + ".json",
              R"({"name":"t","children":[{"template":"t)" + std::to_string(i + 1) + R"("}]})");
    // Closes the chain from t0 to t300, so that its 301 levels are the only thing to refuse and
    // not a missing template at the end.
    write("templates/t300.json", R"({"name":"end"})");
    write("scenes/deep_templates.json", R"({"objects":[{"template":"t0"}]})");
    s = engine->loadSceneNow("deep_templates");
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().find("nest"), std::string::npos) << s.error();
}

}  // namespace
