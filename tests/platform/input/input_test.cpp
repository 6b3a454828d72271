// Input fed the way the window feeds it: SDL events built by hand, handed to
// handleSdlEvent, applied at the next frame's start by a real engine.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = testing_support::makeEngine();
        input = &installInput(*engine);
        // Finger positions are fractions of this size, and a locked cursor sits at its centre, so
        // the expected pixel positions are worked from 800 by 600 unless a test sets another size.
        input->setScreenSize(800, 600);
    }
    void frame() { engine->runFrames(1); }
    void send(const SDL_Event& e) { input->handleSdlEvent(&e); }
    // SDL gives finger positions as fractions from 0 to 1, measured from the top-left. The device
    // matters because SDL marks touches it makes from the mouse with SDL_MOUSE_TOUCHID; the
    // default is just some other device.
    SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Only the keycode is filled in and the scancode stays 0, so these tests cover lookup by
    // keycode. The state is set to agree with the event type.
    SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
    // The count check cannot be an ASSERT, which needs a function returning void; at() throws on
    // an empty list instead of reading past it. Call this again after each frame rather than
    // keeping the reference.
    const Touch& only() {
        EXPECT_EQ(input->touchCount(), 1);
        return input->touches().at(0);
    }
    std::unique_ptr<Engine> engine;
    Input* input = nullptr;
};

TEST_F(InputTest, TouchGoesThroughItsPhasesWithLowerLeftPositions) {
    send(finger(SDL_FINGERDOWN, 3, 0.25f, 0.25f));
    frame();
    EXPECT_EQ(only().phase, TouchPhase::Began);
    EXPECT_EQ(only().fingerId, 3);
    // 0.25 * 800 = 200 across; upward, (1 - 0.25) * 600 = 450.
    EXPECT_FLOAT_EQ(only().position.x, 200);
    EXPECT_FLOAT_EQ(only().position.y, 450) << "a quarter down from the top is three quarters up";

    frame();
    EXPECT_EQ(only().phase, TouchPhase::Stationary);

    send(finger(SDL_FINGERMOTION, 3, 0.30f, 0.20f));
    send(finger(SDL_FINGERMOTION, 3, 0.35f, 0.15f));
    frame();
    EXPECT_EQ(only().phase, TouchPhase::Moved);
    // From 0.25 to 0.35 across is 0.10 * 800 = 80, and from 0.25 to 0.15 down is 0.10 * 600 = 60
    // upward. The last move alone would give only 40 and 30.
    EXPECT_NEAR(only().deltaPosition.x, 80, 1e-3) << "both moves of the frame add up";
    EXPECT_NEAR(only().deltaPosition.y, 60, 1e-3) << "moving toward the top is +y";

    frame();
    EXPECT_EQ(only().phase, TouchPhase::Stationary);
    EXPECT_EQ(only().deltaPosition, Vec2{});

    send(finger(SDL_FINGERUP, 3, 0.35f, 0.15f));
    frame();
    // An ended touch stays listed for one frame so that code polling once a frame can see it end.
    EXPECT_EQ(only().phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameIsSeenBeganThenEnded) {
    send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    send(finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    // Both events are waiting when this frame starts, yet the end is held back to the next frame;
    // otherwise a polling reader would miss the beginning.
    frame();
    EXPECT_EQ(only().phase, TouchPhase::Began);
    frame();
    EXPECT_EQ(only().phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(InputTest, FocusLossCancelsTouchesAndReleasesKeys) {
    send(finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
    send(finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f));
    send(keyEvent(SDL_KEYDOWN, SDLK_LSHIFT));
    frame();
    input->injectFocusLost();
    frame();
    // Cancelled touches are still listed for this frame. Without the count, the loop below would
    // pass on an empty list.
    ASSERT_EQ(input->touchCount(), 2);
    for (const Touch& t : input->touches()) EXPECT_EQ(t.phase, TouchPhase::Cancelled);
    EXPECT_FALSE(input->key(Key::LeftShift));
    EXPECT_TRUE(input->keyUp(Key::LeftShift)) << "a key held when focus left must not stay stuck";
    frame();
    EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(InputTest, KeyEdgesLastOneFrameAndRepeatsAddNone) {
    struct Step {
        std::vector<SDL_Event> events;
        bool held, down, up;
    };
    // The rows run in order on one key, each starting from the state the row before left. In the
    // last row both edges show although the key is not held at the frame's end.
    std::vector<Step> steps = {
        {{keyEvent(SDL_KEYDOWN, SDLK_f)}, true, true, false},
        {{}, true, false, false},
        {{keyEvent(SDL_KEYDOWN, SDLK_f, 1)}, true, false, false},  // auto-repeat
        {{keyEvent(SDL_KEYUP, SDLK_f)}, false, false, true},
        {{}, false, false, false},
        {{keyEvent(SDL_KEYDOWN, SDLK_f), keyEvent(SDL_KEYUP, SDLK_f)}, false, true, true},  // quick press
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (const SDL_Event& e : steps[i].events) send(e);
        frame();
        EXPECT_EQ(input->key(Key::F), steps[i].held) << "step " << i;
        EXPECT_EQ(input->keyDown(Key::F), steps[i].down) << "step " << i;
        EXPECT_EQ(input->keyUp(Key::F), steps[i].up) << "step " << i;
        EXPECT_EQ(input->keyDown("f"), steps[i].down) << "step " << i;
    }
}

TEST_F(InputTest, BackKeyIsEscapeOrTheAndroidBackButton) {
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        send(keyEvent(SDL_KEYDOWN, sym));
        frame();
        EXPECT_TRUE(input->backPressed()) << sym;
        EXPECT_TRUE(input->keyDown(Key::Escape)) << sym;
        // Both keycodes feed Key::Escape, so the first has to be released before the second can
        // make a new press.
        send(keyEvent(SDL_KEYUP, sym));
        frame();
        EXPECT_FALSE(input->backPressed()) << sym;
    }
}

TEST(KeyNames, EveryKeyHasAUniqueNameThatReadsBack) {
    // Counting starts at 1, so the key with value 0 is not checked.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        auto key = static_cast<Key>(i);
        std::string_view name = keyName(key);
        ASSERT_FALSE(name.empty()) << i;
        // This also proves the names unique: if two keys shared a name, it could read back as only
        // one of them.
        EXPECT_EQ(keyFromName(name), key) << name;
    }
    EXPECT_EQ(keyFromName("left shift"), Key::LeftShift);
    EXPECT_EQ(keyFromName("no such key"), std::nullopt);
}

TEST_F(InputTest, KeyAxisRisesFallsAndSnapsThroughZero) {
    // 60 frames a second, sensitivity and gravity 3: 0.05 a frame.
    input->injectKey(Key::D, true);
    frame();
    EXPECT_NEAR(input->axis("Horizontal"), 0.05f, 1e-5);
    EXPECT_FLOAT_EQ(input->axisRaw("Horizontal"), 1);
    // 31 frames at 0.05 would reach 1.55, so the value has to stop at 1.
    engine->runFrames(30);
    EXPECT_FLOAT_EQ(input->axis("Horizontal"), 1) << "never past full";

    input->injectKey(Key::D, false);
    // Four frames of gravity take off 4 * 0.05 = 0.2, leaving 0.8, while the raw axis drops to 0
    // at once.
    engine->runFrames(4);
    EXPECT_NEAR(input->axis("Horizontal"), 0.8f, 1e-5);
    EXPECT_FLOAT_EQ(input->axisRaw("Horizontal"), 0);

    input->injectKey(Key::LeftArrow, true);
    frame();
    EXPECT_NEAR(input->axis("Horizontal"), -0.05f, 1e-5) << "turning round starts from 0, not from 0.8";

    // The left arrow is still held, so the raw axis sums -1 and +1.
    input->injectKey(Key::RightArrow, true);
    frame();
    EXPECT_FLOAT_EQ(input->axisRaw("Horizontal"), 0) << "opposite keys cancel";
    EXPECT_FLOAT_EQ(input->axis("Unknown axis"), 0);
}

TEST_F(InputTest, StickFeedsAxesRawPastItsDeadZoneWithYUp) {
    struct Case {
        Sint16 raw;
        float horizontal;
    };
    // 3000 is about 0.09 of full travel and reads as rest. The half-way value agrees with a dead
    // zone of 0.19 and the remaining travel stretched to full range: (0.5 - 0.19) / (1 - 0.19) =
    // 0.3827. Stretching keeps the axis from jumping at the zone's edge.
    for (Case c : {Case{0, 0}, Case{3000, 0}, Case{32767, 1}, Case{-32768, -1}, Case{-16384, -0.3827f}}) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 4;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = c.raw;
        send(e);
        frame();
        // One frame is enough for the smoothed axis to match the raw one: a stick's value is not
        // ramped as a key's is.
        EXPECT_NEAR(input->axis("Horizontal"), c.horizontal, 1e-3) << c.raw;
        EXPECT_NEAR(input->axisRaw("Horizontal"), c.horizontal, 1e-3) << c.raw;
    }
    // The injected value already has up as positive, whereas SDL's own events report up as
    // negative.
    input->injectGamepadAxis(4, GamepadAxis::LeftY, 1.0f);  // stick pushed up
    frame();
    EXPECT_NEAR(input->axis("Vertical"), 1, 1e-3);
    EXPECT_NEAR(input->gamepadAxis(GamepadAxis::LeftY), 1, 1e-3);
}

TEST_F(InputTest, JumpFollowsSpaceAndTheSouthButton) {
    input->injectKey(Key::Space, true);
    frame();
    EXPECT_TRUE(input->buttonDown("Jump"));
    // The button counts as held while either source is down, and its edges belong to that combined
    // state: down comes with the first source pressed, up with the last one released.
    input->injectGamepadButton(0, GamepadButton::South, true);
    frame();
    EXPECT_TRUE(input->button("Jump"));
    EXPECT_FALSE(input->buttonDown("Jump")) << "already held by Space";
    input->injectKey(Key::Space, false);
    frame();
    EXPECT_TRUE(input->button("Jump")) << "still held by the pad";
    EXPECT_FALSE(input->buttonUp("Jump"));
    input->injectGamepadButton(0, GamepadButton::South, false);
    frame();
    EXPECT_TRUE(input->buttonUp("Jump"));
    EXPECT_TRUE(input->gamepadButtonUp(GamepadButton::South));
}

TEST_F(InputTest, ControlSchemeIsTheLastDeviceUsed) {
    struct Step {
        const char* what;
        std::function<void()> act;
        ControlScheme expected;
    };
    // The steps build on each other. W and Start are never released, so the scheme has to follow
    // fresh input, not what is held. The drift and the mouse-made touch each follow a different
    // scheme, so a wrong switch would show.
    std::vector<Step> steps = {
        {"finger", [&] { send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)); }, ControlScheme::Touch},
        {"key", [&] { input->injectKey(Key::W, true); }, ControlScheme::Mouse},
        {"pad button", [&] { input->injectGamepadButton(0, GamepadButton::Start, true); }, ControlScheme::Controller},
        {"mouse move", [&] { input->injectMouseMove({10, 10}); }, ControlScheme::Mouse},
        {"resting stick drift", [&] { input->injectGamepadAxis(0, GamepadAxis::RightX, 0.1f); }, ControlScheme::Mouse},
        {"stick", [&] { input->injectGamepadAxis(0, GamepadAxis::RightX, -0.9f); }, ControlScheme::Controller},
        {"touch made from the mouse", [&] { send(finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)); },
         ControlScheme::Controller},
        {"wheel", [&] { input->injectWheel({0, 1}); }, ControlScheme::Mouse},
    };
    for (const Step& s : steps) {
        s.act();
        frame();
        EXPECT_EQ(input->controlScheme(), s.expected) << s.what;
    }
    // Pins the number itself, so reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(ControlScheme::Controller), 2);
}

TEST_F(InputTest, LockedCursorStaysCentredAndReportsMotionPerFrame) {
    input->injectMouseMove({100, 500});
    frame();
    EXPECT_EQ(input->mousePosition(), (Vec2{100, 500}));
    input->setCursorLocked(true);
    input->injectMouseMotion({5, -2});
    input->injectMouseMotion({3, 4});
    frame();
    EXPECT_TRUE(input->cursorLocked());
    // The two motions add up: 5 + 3 = 8 and -2 + 4 = 2. The position is the middle of 800 by 600,
    // not the earlier (100, 500).
    EXPECT_EQ(input->mouseDelta(), (Vec2{8, 2}));
    EXPECT_EQ(input->mousePosition(), (Vec2{400, 300}));
    frame();
    EXPECT_EQ(input->mouseDelta(), Vec2{}) << "motion belongs to the frame it came in";
    input->setCursorLocked(false);
    input->injectMouseMove({10, 20});
    frame();
    EXPECT_EQ(input->mousePosition(), (Vec2{10, 20}));
}

TEST_F(InputTest, MouseButtonsPositionAndWheelOnHighDensityScreens) {
    // The size is in pixels, with two pixels to each window point.
    input->setScreenSize(1600, 1200, 2);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_RIGHT;
    down.button.x = 100;  // window points from the top-left
    down.button.y = 150;
    send(down);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only the precise field is set; the whole-step y stays 0, so a reading of -1 has to come from
    // this one.
    wheel.wheel.preciseY = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    send(wheel);
    frame();
    EXPECT_TRUE(input->mouseButtonDown(MouseButton::Right));
    EXPECT_FALSE(input->mouseButton(MouseButton::Left));
    // No move was sent, so the position comes from the button event: 100 * 2 = 200 across, and
    // 1200 - 150 * 2 = 900 up.
    EXPECT_EQ(input->mousePosition(), (Vec2{200, 900}));
    EXPECT_EQ(input->mouseWheel(), (Vec2{0, -1})) << "a flipped wheel reads the natural way round";
    input->injectMouseButton(MouseButton::Right, false);
    frame();
    EXPECT_TRUE(input->mouseButtonUp(MouseButton::Right));
    EXPECT_EQ(input->mousePosition(), (Vec2{200, 900})) << "scripted release happens where the pointer is";
    EXPECT_EQ(input->mouseWheel(), Vec2{});
}

TEST_F(InputTest, GamepadsComeAndGo) {
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 9;
    send(added);
    frame();
    EXPECT_EQ(input->gamepadCount(), 1);
    input->injectGamepadAxis(9, GamepadAxis::RightTrigger, 0.5f);
    frame();
    EXPECT_NEAR(input->gamepadAxis(GamepadAxis::RightTrigger), 0.5f, 1e-3);
    SDL_Event removed = added;
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    send(removed);
    frame();
    EXPECT_EQ(input->gamepadCount(), 0);
    // The trigger was never returned to rest, so 0 here means the pad's last value went away with
    // it.
    EXPECT_FLOAT_EQ(input->gamepadAxis(GamepadAxis::RightTrigger), 0);
}

// A component that polls the back key each frame, as the game's screens do.
class BackCounter : public Component {
public:
    int presses = 0;
    void onFrame() override {
        // backPressed is true only in the frame the press arrives, so a plain check each frame
        // counts a press once without remembering the previous state.
        if (engine().findSystem<Input>()->backPressed()) ++presses;
    }
};

TEST_F(InputTest, ComponentsSeeOneBackPressPerPress) {
    auto* counter = engine->createObject("menu")->addComponent<BackCounter>();
    input->injectKey(Key::Escape, true);
    // The key stays down for all five frames; counting held frames would give 5, and counting the
    // release as well would give 2.
    engine->runFrames(5);
    input->injectKey(Key::Escape, false);
    engine->runFrames(2);
    EXPECT_EQ(counter->presses, 1);
}

}  // namespace
