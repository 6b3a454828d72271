// Mouse and gamepad play on the real rig: our finger on the right half carries the motion
// into the look, and the buttons reach the rifle, the breath and the hunt controller.
#include "tests/game/weapon/rig_fixture.h"

using platform::GamepadAxis;
using platform::GamepadButton;
using platform::MouseButton;
using platform::TouchPhase;
using platform::Vec2;

namespace {

// Goes with every injected pad event, so that a press and its release, or two axis values, belong
// to one pad.
constexpr int kPad = 7;

class DesktopTest : public RigTest {
protected:
    void SetUp() override {
        RigTest::SetUp();
        controls = player->getComponent<DesktopControls>();
        // Clicks straight after this have to fire, so the rifle's first fire-rate window must have
        // passed.
        seconds(0.5);
    }
    // The frame after the injection lets the controls act on the motion before a test reads the
    // look.
    void motion(Vec2 d) {
        input->injectMouseMotion(d);
        frames(1);
    }
    // Press and release each get their own frame, so the button is seen going down and coming up;
    // one click takes two frames.
    void click(MouseButton b) {
        input->injectMouseButton(b, true);
        frames(1);
        input->injectMouseButton(b, false);
        frames(1);
    }
    // The button keeps this state until the next call for it, as an axis does in padAxis, so a
    // hold lasts as long as the test wants.
    void padButton(GamepadButton b, bool down) {
        input->injectGamepadButton(kPad, b, down);
        frames(1);
    }
    void padAxis(GamepadAxis a, float v) {
        input->injectGamepadAxis(kPad, a, v);
        frames(1);
    }
    DesktopControls* controls = nullptr;
};

TEST_F(DesktopTest, MouseMotionTurnsTheViewAsADragOnTheRightHalf) {
    ASSERT_TRUE(controls->fingerDown());
    EXPECT_TRUE(look->touchArea()->inside(controls->fingerPosition()));
    motion({0, 0});
    motion({40, 0});
    float yaw = look->yaw();
    EXPECT_NEAR(yaw, 40 * 3 / 60.0f, 1e-4);  // the same as a finger dragged 40 pixels
    motion({0, -40});                         // mouse pulled toward the player looks down
    EXPECT_LT(look->pitch(), 0);
    // A mouse travels further than the screen is wide; the view keeps turning all the way.
    for (int i = 0; i < 120; ++i) {
        float before = look->yaw();
        motion({25, 0});
        EXPECT_GE(look->yaw(), before) << i;
        // The finger may be up for a frame, but while down it has to stay within the look's touch
        // area.
        EXPECT_TRUE(!controls->fingerDown() || look->touchArea()->inside(controls->fingerPosition())) << i;
    }
    // Four fifths of the 150 degrees is enough, which leaves room for frames that turn nothing.
    EXPECT_GT(look->yaw(), yaw + 120 * 25 * 3 / 60.0f * 0.8f);
    EXPECT_TRUE(input->cursorLocked());
}

TEST_F(DesktopTest, MouseButtonsAndWheelWorkTheRifle) {
    click(MouseButton::Left);
    EXPECT_EQ(Game::counters(*engine).ammo, 14);
    click(MouseButton::Right);
    EXPECT_TRUE(gun->Zooming);
    input->injectWheel({0, 1});
    frames(1);
    EXPECT_EQ(gun->IndexZoom, 1);
    input->injectWheel({0, -1});
    frames(1);
    EXPECT_EQ(gun->IndexZoom, 0);
    click(MouseButton::Right);
    EXPECT_FALSE(gun->Zooming);
}

TEST_F(DesktopTest, OutsidePlayTheButtonsRestAndTheCursorIsFree) {
    pause();
    frames(1);
    EXPECT_FALSE(input->cursorLocked());
    click(MouseButton::Left);
    click(MouseButton::Right);
    padAxis(GamepadAxis::RightTrigger, 1);
    EXPECT_EQ(Game::counters(*engine).ammo, 15);
    EXPECT_FALSE(gun->Zooming);
    resume();
    frames(1);
    EXPECT_TRUE(input->cursorLocked());
}

TEST_F(DesktopTest, GamepadSticksTriggersShouldersAndFaceButton) {
    padAxis(GamepadAxis::RightX, 1);
    frames(10);
    EXPECT_GT(look->yaw(), 0);
    padAxis(GamepadAxis::RightX, 0);

    padAxis(GamepadAxis::RightTrigger, 1);
    EXPECT_EQ(Game::counters(*engine).ammo, 14);
    // Four seconds outlast the 0.8 s cool-down and the 2 s bolt, so the rifle could fire again and
    // only the held trigger explains the unchanged count.
    seconds(4);
    EXPECT_EQ(Game::counters(*engine).ammo, 14);  // held, not pulled again
    padAxis(GamepadAxis::RightTrigger, 0);
    padAxis(GamepadAxis::RightTrigger, 1);
    EXPECT_EQ(Game::counters(*engine).ammo, 13);

    padAxis(GamepadAxis::LeftTrigger, 0.9f);
    EXPECT_TRUE(gun->Zooming);
    padButton(GamepadButton::RightShoulder, true);
    EXPECT_EQ(gun->IndexZoom, 1);
    padButton(GamepadButton::LeftShoulder, true);
    EXPECT_EQ(gun->IndexZoom, 0);

    padButton(GamepadButton::South, true);
    // Breath falls by a tenth per frame at this rate, and 0.9 to the 60th is about 0.002, well
    // under the limit.
    frames(60);
    EXPECT_LT(look->breath(), 0.01f);
    padButton(GamepadButton::South, false);
    frames(60);
    EXPECT_GT(look->breath(), 0.99f);
}

TEST_F(DesktopTest, StartSendsPauseToTheGameObject) {
    padButton(GamepadButton::Start, true);  // no "Game" in the scene: nothing happens
    padButton(GamepadButton::Start, false);
    // The probe arrives after the first press and release, so its count can only come from the
    // second press.
    auto* probe = engine->createObject("Game")->addComponent<PauseProbe>();
    padButton(GamepadButton::Start, true);
    EXPECT_EQ(probe->pauses, 1);
}

TEST_F(DesktopTest, ARealFingerDragsOnItsOwn) {
    // The controls' own finger gives way to the real touch. The 60 pixel drag then turns the view
    // 60 x 3 / 60 = 3 degrees with nothing added.
    input->injectTouch(1, TouchPhase::Began, {1000, 360});
    frames(1);
    EXPECT_FALSE(controls->fingerDown());
    input->injectTouch(1, TouchPhase::Moved, {1060, 360});
    frames(1);
    EXPECT_NEAR(look->yaw(), 3, 1e-4);
}

}  // namespace
