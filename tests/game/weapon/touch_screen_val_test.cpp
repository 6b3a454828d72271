// The touch area on its own: which fingers count, drags with and without smoothing, and the
// summed direction.
#include <gtest/gtest.h>

#include <vector>

#include "game/weapon/touch_screen_val.h"
#include "support/test_engine.h"

using platform::Rect;
using platform::Touch;
using platform::TouchPhase;
using platform::Vec2;

namespace {

// Touch y runs upward and the drag's points run downward, so the area needs the screen height to
// convert: 400 becomes 720 - 400 = 320.
constexpr float kHeight = 720;
const Rect kRightHalf{640, 0, 1280, 720};

Touch finger(TouchPhase phase, Vec2 at, std::int64_t id = 1) { return {id, phase, at, {}}; }

// Each call stands for one look at the touches. The area keeps its reference point between calls,
// so the order of calls within a test matters.
Vec2 drag(TouchScreenVal& area, bool fix, const std::vector<Touch>& touches) {
    return area.OnDragDirection(fix, {touches, kHeight});
}

TEST(TouchScreenVal, EdgesAreInsideAndOnlyBeganOrStillFingersPress) {
    // The rectangle is x, y, width, height: it covers 100 to 300 across and 50 to 150 up, both
    // ends included.
    TouchScreenVal area(Rect{100, 50, 200, 100});
    struct Case {
        Vec2 at;
        TouchPhase phase;
        bool press;
    };
    // The press test compares the touch's y as it comes, without turning it over: 50 would become
    // 670 and miss the area.
    const Case cases[] = {
        {{100, 50}, TouchPhase::Began, true},      {{300, 150}, TouchPhase::Stationary, true},
        {{99.9f, 60}, TouchPhase::Began, false},   {{150, 150.1f}, TouchPhase::Began, false},
        {{150, 100}, TouchPhase::Moved, false},    {{150, 100}, TouchPhase::Ended, false},
        {{150, 100}, TouchPhase::Cancelled, false},
    };
    for (const Case& c : cases) {
        std::vector<Touch> t{finger(c.phase, c.at)};
        EXPECT_EQ(area.OnTouchPress({t, kHeight}), c.press) << c.at.x << "," << c.at.y;
    }
    EXPECT_FALSE(area.OnTouchPress({{}, kHeight}));
    // One still finger inside is enough, whatever the others do.
    std::vector<Touch> two{finger(TouchPhase::Moved, {150, 100}, 1), finger(TouchPhase::Stationary, {160, 100}, 2)};
    EXPECT_TRUE(area.OnTouchPress({two, kHeight}));
}

// The reference stays where the finger began, so results grow with the whole drag: from (800, 320)
// to (830, 330) gives (30, 10), then (860, 340) gives (60, 20). A call without touches gives zero.
TEST(TouchScreenVal, DragWithoutSmoothingIsTheWholeDisplacementSinceTheFingerWentDown) {
    TouchScreenVal area(kRightHalf);
    EXPECT_EQ(drag(area, false, {finger(TouchPhase::Began, {800, 400})}), Vec2{});
    EXPECT_EQ(area.controllerPositionTemp, (Vec2{800, 320}));  // origin turned to the top
    EXPECT_EQ(drag(area, false, {finger(TouchPhase::Moved, {830, 390})}), (Vec2{30, 10}));
    EXPECT_EQ(drag(area, false, {finger(TouchPhase::Moved, {860, 380})}), (Vec2{60, 20}));
    EXPECT_EQ(area.controllerPositionNext, (Vec2{860, 340}));
    EXPECT_EQ(drag(area, false, {}), Vec2{});
}

// With smoothing, a call returns the gap between finger and reference, then moves the reference
// half of it. In the steady state the reference starts a frame 2 behind; 6 more pixels make 8, the
// first call halves that to 4, the second to 2 again. LookTest expects the same 8 and 4 for yaw
// and pitch.
TEST(TouchScreenVal, SmoothedDragOfASteadyFingerSettlesAtFourThirdsThenTwoThirds) {
    TouchScreenVal area(kRightHalf);
    drag(area, true, {finger(TouchPhase::Began, {700, 300})});
    Vec2 first, second;
    for (int frame = 1; frame <= 40; ++frame) {
        std::vector<Touch> t{finger(TouchPhase::Moved, {700 + 6.0f * frame, 300})};
        first = drag(area, true, t);
        second = drag(area, true, t);
    }
    EXPECT_NEAR(first.x, 8, 1e-3);  // 4/3 of 6 pixels a frame
    EXPECT_NEAR(second.x, 4, 1e-3);
}

TEST(TouchScreenVal, FingerSlidingInFromOutsideIsMeasuredFromTheOldReference) {
    TouchScreenVal area(kRightHalf);
    drag(area, false, {finger(TouchPhase::Began, {900, 360})});
    drag(area, false, {finger(TouchPhase::Ended, {900, 360})});
    // A new finger begins on the left half, where the area does not see it, and slides in.
    EXPECT_EQ(drag(area, false, {finger(TouchPhase::Began, {500, 360}, 2)}), Vec2{});
    // Lifting the finger at 900 did not clear the reference, and the start at 500 was ignored, so
    // the result is 700 - 900 = -200.
    EXPECT_EQ(drag(area, false, {finger(TouchPhase::Moved, {700, 360}, 2)}), (Vec2{-200, 0}));
}

TEST(TouchScreenVal, LaterFingerReplacesTheDragButDirectionsAddUp) {
    TouchScreenVal area(kRightHalf);
    std::vector<Touch> down{finger(TouchPhase::Began, {800, 300}, 1)};
    drag(area, false, down);
    std::vector<Touch> both{finger(TouchPhase::Moved, {810, 300}, 1), finger(TouchPhase::Moved, {800, 330}, 2)};
    // Both fingers share finger 1's reference, (800, 420). Finger 1 alone would give (10, 0), but
    // finger 2, at (800, 390) once turned over, overwrites it with (0, -30).
    EXPECT_EQ(drag(area, false, both), (Vec2{0, -30}));

    // A separate area, so the drag above leaves no state in the direction check. The sum is scaled
    // to length 1, and here y keeps the touch's upward sense.
    TouchScreenVal dir(kRightHalf);
    dir.OnTouchDirection(false, {down, kHeight});
    Vec2 d = dir.OnTouchDirection(false, {both, kHeight});  // (10, 0) + (0, 30), y up
    EXPECT_NEAR(d.x, 10 / std::sqrt(1000.0f), 1e-5);
    EXPECT_NEAR(d.y, 30 / std::sqrt(1000.0f), 1e-5);
    std::vector<Touch> still{finger(TouchPhase::Stationary, {800, 300}, 1)};
    EXPECT_EQ(dir.OnTouchDirection(false, {still, kHeight}), Vec2{});  // no length: zero, not NaN
}

// Draws a touch area with a drag under way in every GUI pass.
class AreaPainter : public platform::Component {
public:
    // Public so that the test can feed drags straight in, without the input system; the GUI pass
    // then draws whatever state they left.
    TouchScreenVal area{kRightHalf};
    bool background = true;
    void onGui() override { area.Draw(*engine().findSystem<platform::GuiOverlay>(), "circle", background); }
};

TEST(TouchScreenVal, DrawsTheAreaThenBothDragPointsFiftyPixelsWide) {
    auto engine = testing_support::makeEngine();
    auto* painter = engine->createObject("painter")->addComponent<AreaPainter>();
    drag(painter->area, true, {finger(TouchPhase::Began, {800, 300})});
    drag(painter->area, true, {finger(TouchPhase::Moved, {840, 300})});  // next (840, 420), reference (820, 420)
    engine->runFrames(1);
    const auto& items = engine->findSystem<platform::GuiOverlay>()->items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].rect, kRightHalf);
    // Each point is the centre of its square, so 25 comes off both coordinates: (840, 420) gives
    // (815, 395). The reference has moved halfway from 800 to 840.
    EXPECT_EQ(items[1].rect, (Rect{815, 395, 50, 50}));
    EXPECT_EQ(items[2].rect, (Rect{795, 395, 50, 50}));
    for (const auto& item : items) EXPECT_EQ(item.text, "circle");
    painter->background = false;
    engine->runFrames(1);
    // The list holds the latest pass only: two points without the background, not added to the
    // earlier three.
    EXPECT_EQ(engine->findSystem<platform::GuiOverlay>()->items().size(), 2u);
}

}  // namespace
