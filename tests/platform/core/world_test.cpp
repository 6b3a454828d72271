// The world's bookkeeping seen from outside: removed things go quiet and their handles read
// empty, finding by type keeps scene order across types, first activation keeps scene order
// when one start enables another, and world poses follow their parents at once.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "platform/core/core.h"
#include "support/test_engine.h"
#include "tests/platform/core/recorder.h"

using namespace platform;

namespace {

using Entries = std::vector<std::string>;

class WorldTest : public RecorderTest {
protected:
    void SetUp() override {
        RecorderTest::SetUp();
        engine->time().fixedDeltaTime = 10;  // no fixed steps in the way
    }
    std::vector<std::string> foundLabels() {
        std::vector<std::string> out;
        for (Recorder* r : engine->world().findComponents<Recorder>()) out.push_back(r->label);
        return out;
    }
};

TEST_F(WorldTest, RemovedObjectsAndComponentsGetNoFurtherCallsAndTheirHandlesReadEmpty) {
    std::vector<Recorder*> r;
    for (const char* label : {"a", "b", "c", "d", "e"}) r.push_back(addRecorder(label));
    engine->runFrames(1);
    take();
    ObjectRef bObject = r[1]->gameObject().ref();
    Ref<Recorder> b(r[1]), d(r[3]);
    ObjectRef dObject = r[3]->gameObject().ref();
    engine->remove(r[1]->gameObject());
    engine->remove(*r[3]);
    engine->runFrames(1);
    EXPECT_EQ(take(), (Entries{"a:frame", "b:frame", "c:frame", "d:frame", "e:frame",  //
                               "a:late", "b:late", "c:late", "d:late", "e:late",       //
                               "a:gui", "b:gui", "c:gui", "d:gui", "e:gui",            //
                               "d:disable", "d:remove", "b:disable", "b:remove"}));
    EXPECT_FALSE(bObject);
    EXPECT_FALSE(b);
    EXPECT_FALSE(d);
    EXPECT_TRUE(dObject) << "removing a component leaves its object";
    // The holes they left are closed in their own time; the rest keep their scene order.
    for (int frame = 0; frame < 3; ++frame) {
        engine->runFrames(1);
        EXPECT_EQ(take(), (Entries{"a:frame", "c:frame", "e:frame", "a:late", "c:late", "e:late",  //
                                   "a:gui", "c:gui", "e:gui"}));
    }
    EXPECT_EQ(foundLabels(), (Entries{"a", "c", "e"}));
    EXPECT_EQ(engine->world().find("b"), nullptr);
    std::vector<std::string> roots;
    for (GameObject* root : engine->world().roots()) roots.push_back(root->name);
    EXPECT_EQ(roots, (Entries{"a", "c", "d", "e"}));
}

TEST_F(WorldTest, RemovalsBeforeAndAfterTheListsAreClosedUpLeaveTheRestInSceneOrder) {
    std::vector<Recorder*> r;
    for (int i = 0; i < 10; ++i) r.push_back(addRecorder(std::to_string(i)));
    engine->runFrames(1);
    for (int i = 0; i < 10; i += 2) engine->remove(r[i]->gameObject());  // half: the lists close up
    engine->runFrames(1);
    engine->remove(r[3]->gameObject());
    engine->remove(*r[7]);
    engine->runFrames(1);
    take();
    engine->runFrames(1);
    EXPECT_EQ(take(), (Entries{"1:frame", "5:frame", "9:frame", "1:late", "5:late", "9:late",  //
                               "1:gui", "5:gui", "9:gui"}));
    EXPECT_EQ(foundLabels(), (Entries{"1", "5", "9"}));
    std::vector<std::string> roots;
    for (GameObject* root : engine->world().roots()) roots.push_back(root->name);
    EXPECT_EQ(roots, (Entries{"1", "5", "7", "9"}));
}

// Loads a scene at once from inside its per-frame call, as start-up code or a test may.
class SceneSwitcher : public Component {
public:
    void onFrame() override {
        if (armed) armed = !engine().loadSceneNow("other").ok();
    }
    bool armed = false;
};

TEST_F(WorldTest, ComponentsRemovedInTheMiddleOfAPassGetNoCallFromTheRestOfIt) {
    Recorder* before = addRecorder("before");
    GameObject* switcher = engine->createObject("switcher");
    auto* switching = switcher->addComponent<SceneSwitcher>();
    switcher->markSurviveSceneChanges();
    Ref<Recorder> gone(before), after(addRecorder("after"));
    engine->runFrames(1);
    take();
    switching->armed = true;
    engine->runFrames(1);
    // The new scene's recorder is made at once and starts with the next frame.
    EXPECT_EQ(take(), (Entries{"before:frame", "before:disable", "before:remove", "after:disable",
                               "after:remove", "o:create", "o:enable"}));
    EXPECT_FALSE(gone);
    EXPECT_FALSE(after);
    engine->runFrames(1);
    EXPECT_EQ(take(), (Entries{"o:start", "o:frame", "o:late", "o:gui"}));
}

TEST_F(WorldTest, ComponentMadeAndRemovedBeforeItsFirstFrameNeverStarts) {
    addRecorder("stays");
    Recorder* fleeting = addRecorder("fleeting");
    Ref<Recorder> ref(fleeting);
    engine->remove(*fleeting);
    engine->world().processRemovals();
    EXPECT_FALSE(ref);
    take();
    engine->runFrames(2);
    EXPECT_EQ(take(), (Entries{"stays:start", "stays:frame", "stays:late", "stays:gui",  //
                               "stays:frame", "stays:late", "stays:gui"}));
}

// A base that handles the frame for the types made from it.
class Ticker : public Component {
public:
    void onFrame() override { ++ticks; }
    int ticks = 0;
};
class DeerTicker : public Ticker {};
class OgreTicker : public Ticker {
public:
    void onGui() override { ++guis; }
    int guis = 0;
};
class WolfTicker : public Ticker {};

TEST_F(WorldTest, FindingByABaseTypeVisitsEveryTypeMadeFromItInSceneOrder) {
    Ticker* deer1 = engine->createObject("deer1")->addComponent<DeerTicker>();
    engine->createObject("ogre1")->addComponent<OgreTicker>();
    engine->createObject("deer2")->addComponent<DeerTicker>();
    GameObject* hidden = engine->createObject("ogre2");
    hidden->addComponent<OgreTicker>();
    hidden->setActive(false);
    auto names = [&] {
        std::vector<std::string> out;
        for (Ticker* t : engine->world().findComponents<Ticker>()) out.push_back(t->gameObject().name);
        return out;
    };
    EXPECT_EQ(names(), (Entries{"deer1", "ogre1", "deer2"}));
    // A type first seen after the question was asked joins the answer.
    engine->createObject("wolf1")->addComponent<WolfTicker>();
    hidden->setActive(true);
    EXPECT_EQ(names(), (Entries{"deer1", "ogre1", "deer2", "ogre2", "wolf1"}));
    EXPECT_EQ(engine->world().findComponent<Ticker>(), deer1);
    EXPECT_EQ(engine->world().findComponent<OgreTicker>()->gameObject().name, "ogre1");
    engine->remove(deer1->gameObject());
    engine->runFrames(1);
    EXPECT_EQ(engine->world().findComponent<Ticker>()->gameObject().name, "ogre1");
    EXPECT_EQ(engine->world().findComponent<DeerTicker>()->gameObject().name, "deer2");
    // Hooks overridden in the base reach every derived type; the ogres' own one reaches them.
    for (Ticker* t : engine->world().findComponents<Ticker>()) EXPECT_EQ(t->ticks, 1) << t->gameObject().name;
    EXPECT_EQ(engine->world().findComponent<OgreTicker>()->guis, 1);
}

// Enables two disabled recorders from its first activation: one earlier in scene order, one later.
class Waker : public Component {
public:
    Recorder* earlier = nullptr;
    Recorder* later = nullptr;
    void onStart() override {
        if (Recorder::journal) Recorder::journal->add("waker:start");
        earlier->setEnabled(true);
        later->setEnabled(true);
    }
};

TEST_F(WorldTest, ComponentsWokenByAStartStartInTheSamePassOnlyWhenTheyComeLaterInSceneOrder) {
    Recorder* early = addRecorder("early");
    early->setEnabled(false);
    auto* waker = engine->createObject("waker")->addComponent<Waker>();
    Recorder* late = addRecorder("late");
    late->setEnabled(false);
    waker->earlier = early;
    waker->later = late;
    take();
    engine->runFrames(1);
    // The first pass goes down the scene order and has passed "early" by then; the second
    // pass of the frame (after the fixed steps) catches it before any per-frame call.
    EXPECT_EQ(take(), (Entries{"waker:start", "early:enable", "late:enable", "late:start", "early:start",  //
                               "early:frame", "late:frame", "early:late", "late:late", "early:gui", "late:gui"}));
}

// What happens to a parent, and where its child (one unit ahead of it) then is in the world.
struct ParentChange {
    const char* what;
    void (*change)(Transform& parent, Transform& elsewhere);
    Vec3 childAt;
};

void PrintTo(const ParentChange& c, std::ostream* os) { *os << c.what; }

class ParentChangeTest : public WorldTest, public ::testing::WithParamInterface<ParentChange> {};

TEST_P(ParentChangeTest, ChildrensWorldPosesFollowAtOnce) {
    GameObject* parent = engine->createObject("parent");
    GameObject* elsewhere = engine->createObject("elsewhere");
    elsewhere->transform().localPosition = {0, 100, 0};
    GameObject* child = engine->createObject("child", parent);
    child->transform().localPosition = {0, 0, 1};
    GameObject* grandchild = engine->createObject("grandchild", child);
    // Read first, so a kept answer would be there to go stale.
    Vec3 before = grandchild->transform().position();
    EXPECT_NEAR(before.z, 1, 1e-6f);
    GetParam().change(parent->transform(), elsewhere->transform());
    for (Transform* t : {&child->transform(), &grandchild->transform()}) {
        Vec3 at = t->position();
        EXPECT_NEAR(at.x, GetParam().childAt.x, 1e-4f) << t->gameObject().name;
        EXPECT_NEAR(at.y, GetParam().childAt.y, 1e-4f) << t->gameObject().name;
        EXPECT_NEAR(at.z, GetParam().childAt.z, 1e-4f) << t->gameObject().name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ParentChangeTest,
    ::testing::Values(
        ParentChange{"moved", [](Transform& p, Transform&) { p.localPosition = {5, 0, 0}; }, {5, 0, 1}},
        ParentChange{"turned", [](Transform& p, Transform&) { p.localRotation = Quat::euler(0, 90, 0); }, {1, 0, 0}},
        ParentChange{"scaled", [](Transform& p, Transform&) { p.localScale = {1, 1, 3}; }, {0, 0, 3}},
        ParentChange{"placed in the world", [](Transform& p, Transform&) { p.setPosition({0, -2, 4}); }, {0, -2, 5}},
        ParentChange{"put under another",
                     [](Transform& p, Transform& other) { p.setParent(&other, false); }, {0, 100, 1}},
        ParentChange{"whose parent moved",
                     [](Transform& p, Transform& other) {
                         p.setParent(&other, false);
                         (void)p.position();
                         other.translate({7, 0, 0});
                     },
                     {7, 100, 1}}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::erase(name, ' ');
        return name;
    });

// A child turned under a parent stretched along one axis lies in a sheared frame: every point
// of it, and every object below it, is where the parent puts the point the child's own pose
// makes of it. transformPoint, its inverse and the world frame must all say so.
TEST_F(WorldTest, ATurnedChildOfAStretchedParentLiesInTheShearedFrame) {
    Transform& parent = engine->createObject("parent")->transform();
    parent.localPosition = {3, -1, 2};
    parent.localRotation = Quat::euler(0, 30, 0);
    parent.localScale = {2, 1, 0.5f};
    Transform& child = engine->createObject("child", &parent.gameObject())->transform();
    child.localPosition = {1, 2, -1};
    child.localRotation = Quat::euler(10, 0, 45);
    child.localScale = {1, 3, 1};
    Transform& grandchild = engine->createObject("grandchild", &child.gameObject())->transform();
    grandchild.localPosition = {0.5f, -1, 2};
    auto scaled = [](Vec3 v, Vec3 s) { return Vec3{v.x * s.x, v.y * s.y, v.z * s.z}; };
    // Where a transform places a point of its own, from its local pose alone.
    auto place = [&](const Transform& t, Vec3 v) {
        return t.localPosition.get() + t.localRotation.get() * scaled(v, t.localScale.get());
    };
    auto expectNear = [](Vec3 got, Vec3 want, const char* what) {
        EXPECT_LT(distance(got, want), 1e-4f) << what << ": (" << got.x << ", " << got.y << ", " << got.z << ") for ("
                                              << want.x << ", " << want.y << ", " << want.z << ")";
    };
    const Transform::WorldPose& frame = child.worldPose();
    for (Vec3 local : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}, Vec3{0.5f, -2, 3}}) {
        const Vec3 world = place(parent, place(child, local));
        expectNear(child.transformPoint(local), world, "transformPoint");
        expectNear(frame.origin + frame.axisX * local.x + frame.axisY * local.y + frame.axisZ * local.z, world, "frame");
        expectNear(child.inverseTransformPoint(world), local, "inverseTransformPoint");
    }
    expectNear(grandchild.position(), place(parent, place(child, grandchild.localPosition)), "the grandchild");
    EXPECT_GT(std::abs(dot(frame.axisX, frame.axisY)), 0.5f) << "the child's axes are no longer square";
}

// A reader keeps poseVersion() beside what it took from a pose; every later move of the
// transform, however many came unread before, makes version() differ from what it kept.
TEST_F(WorldTest, AKeptPoseVersionIsPassedByEveryLaterMove) {
    GameObject* parent = engine->createObject("parent");
    Transform& child = engine->createObject("child", parent)->transform();
    const std::vector<std::pair<const char*, std::function<void()>>> moves = {
        {"moved", [&] { child.localPosition = {1, 0, 0}; }},
        {"moved again", [&] { child.localPosition = {2, 0, 0}; }},
        {"scaled", [&] { child.localScale = {2, 2, 2}; }},
        {"parent turned", [&] { parent->transform().localRotation = Quat::euler(0, 90, 0); }},
        {"put elsewhere", [&] { child.setParent(nullptr, false); }},
    };
    for (const auto& [what, move] : moves) {
        std::uint64_t kept = child.poseVersion();
        EXPECT_EQ(child.version(), kept) << what << ": nothing moved yet";
        move();
        EXPECT_NE(child.version(), kept) << what;
        move();  // a second move before any read
        EXPECT_NE(child.version(), kept) << what;
    }
}

// Moves its object's parent each frame; the reader after it in scene order notes where the
// parent's child is in the world in that same frame.
class ParentMover : public Component {
public:
    void onFrame() override { transform().parent()->translate({1, 0, 0}, true); }
};
class PoseReader : public Component {
public:
    Transform* watched = nullptr;
    std::vector<float> seen;
    void onFrame() override { seen.push_back(watched->position().x); }
};

TEST_F(WorldTest, AParentMovedDuringTheFrameMovesItsChildForLaterComponentsOfThatFrame) {
    GameObject* parent = engine->createObject("parent");
    GameObject* child = engine->createObject("child", parent);
    child->transform().localPosition = {0.5f, 0, 0};
    child->addComponent<ParentMover>();
    auto* reader = engine->createObject("reader")->addComponent<PoseReader>();
    reader->watched = &child->transform();
    engine->runFrames(3);
    EXPECT_EQ(reader->seen, (std::vector<float>{1.5f, 2.5f, 3.5f}));
}

}  // namespace
