// The whole path from the player's hands to a widget's message: input injected into the Input
// system, carried by the bridge into the UI and the overlay, on the real UI gallery, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "platform/uibridge/uibridge.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

class UiBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = testing_support::makeEngine();
        input = engine->findSystem<Input>();
        ui = engine->findSystem<UiSystem>();
        ASSERT_NE(input, nullptr);
        ASSERT_NE(ui, nullptr);
        renderer = &installRenderer(*engine);
        ASSERT_TRUE(engine->loadSceneNow("ui_gallery").ok());
        engine->runFrames(1);
        engine->log().clear();
    }
    GameObject& widget(const std::string& name) {
        GameObject* o = engine->world().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // A widget's centre in Input's coordinates: pixels from the LOWER-left corner.
    Vec2 lowerLeftCentre(const std::string& name) {
        ui->refresh();
        Vec2 topLeft = rectOf(name).center();
        return {topLeft.x, static_cast<float>(screenOf(*engine).height) - topLeft.y};
    }
    Rect rectOf(const std::string& name) {
        GameObject& o = widget(name);
        auto* visual = o.getComponent<Sprite>();
        return visual ? visual->placedRect() : Rect{};
    }
    void click(Vec2 at) {
        input->injectMouseMove(at);
        engine->runFrames(1);
        input->injectMouseButton(MouseButton::Left, true);
        engine->runFrames(1);
        input->injectMouseButton(MouseButton::Left, false);
        engine->runFrames(1);
    }
    void tap(std::int64_t finger, Vec2 at) {
        input->injectTouch(finger, TouchPhase::Began, at);
        engine->runFrames(1);
        input->injectTouch(finger, TouchPhase::Ended, at);
        engine->runFrames(1);
    }
    std::unique_ptr<Engine> engine;
    Input* input = nullptr;
    UiSystem* ui = nullptr;
    Renderer* renderer = nullptr;
};

TEST_F(UiBridgeTest, AMouseClickThroughInputReachesTheMessageButtonsTarget) {
    click(lowerLeftCentre("ClickButton"));
    EXPECT_EQ(engine->log().lines(), (std::vector<std::string>{"Probe got PingObject from ClickButton"}));
}

// Mouse and fingers alike, on the buttons whose message fires on a click.
TEST_F(UiBridgeTest, ClicksAndTapsReachTheButtonUnderThePointer) {
    struct Case {
        const char* button;
        bool touch;
        const char* logged;
    };
    const Case cases[] = {
        {"IntButton", false, "Probe got PingInt 2"},
        {"IntButton", true, "Probe got PingInt 2"},
        {"ClickButton", true, "Probe got PingObject from ClickButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.touch ? " by touch" : " by mouse"));
        engine->log().clear();
        if (c.touch) tap(5, lowerLeftCentre(c.button));
        else click(lowerLeftCentre(c.button));
        EXPECT_EQ(engine->log().lines(), (std::vector<std::string>{c.logged}));
        EXPECT_EQ(ui->controlScheme(), c.touch ? ControlScheme::Touch : ControlScheme::Mouse);
    }
}

// A press and its release between two frames, by mouse and by finger.
TEST_F(UiBridgeTest, AClickOrTapBetweenTwoFramesStillCounts) {
    Vec2 at = lowerLeftCentre("IntButton");
    input->injectMouseMove(at);
    engine->runFrames(1);
    input->injectMouseButton(MouseButton::Left, true);
    input->injectMouseButton(MouseButton::Left, false);
    engine->runFrames(2);
    EXPECT_EQ(engine->log().lines(), (std::vector<std::string>{"Probe got PingInt 2"}));
    engine->log().clear();
    input->injectTouch(2, TouchPhase::Began, at);
    input->injectTouch(2, TouchPhase::Ended, at);
    engine->runFrames(2);
    EXPECT_EQ(engine->log().lines(), (std::vector<std::string>{"Probe got PingInt 2"}));
}

// The mouse is pointer 0 and each finger its own pointer, so one finger resting on a button
// does not stop another from tapping its neighbour.
TEST_F(UiBridgeTest, EachFingerIsItsOwnPointer) {
    input->injectTouch(0, TouchPhase::Began, lowerLeftCentre("ClickButton"));
    engine->runFrames(1);
    tap(1, lowerLeftCentre("IntButton"));
    EXPECT_EQ(engine->log().lines(), (std::vector<std::string>{"Probe got PingInt 2"}));
    input->injectTouch(0, TouchPhase::Ended, lowerLeftCentre("ClickButton"));
    engine->runFrames(1);
    EXPECT_TRUE(engine->log().contains("Probe got PingObject from ClickButton"));
}

// Aiming with a locked cursor fires the rifle; it clicks no widget under the screen's centre.
TEST_F(UiBridgeTest, ALockedCursorClicksNothing) {
    input->setCursorLocked(true);
    click(lowerLeftCentre("IntButton"));
    EXPECT_FALSE(engine->log().containsPart("PingInt"));
    input->setCursorLocked(false);
    click(lowerLeftCentre("IntButton"));
    EXPECT_TRUE(engine->log().contains("Probe got PingInt 2")) << "unlocked, the mouse is the UI's again";
}

TEST_F(UiBridgeTest, AFingerCancelledByLostFocusClicksNothing) {
    input->injectTouch(3, TouchPhase::Began, lowerLeftCentre("IntButton"));
    engine->runFrames(1);
    input->injectFocusLost();
    engine->runFrames(2);
    EXPECT_FALSE(engine->log().containsPart("PingInt"));
}

TEST_F(UiBridgeTest, HoverFollowsTheMouseInTopLeftPixels) {
    input->injectMouseMove(lowerLeftCentre("HoverButton"));
    engine->runFrames(1);
    EXPECT_TRUE(ui->isHighlighted(widget("HoverButton")));
    EXPECT_TRUE(engine->log().contains("Probe got Ping"));
    input->injectMouseMove({5, 5});
    engine->runFrames(1);
    EXPECT_FALSE(ui->isHighlighted(widget("HoverButton")));
}

// Keyboard and gamepad move the selection and press the selected button.
TEST_F(UiBridgeTest, ArrowKeysAndTheDpadNavigateEnterAndAClick) {
    struct Case {
        const char* name;
        std::function<void(Input&, bool)> move, press;
        const char* logged;
    };
    auto key = [](Key k) { return [k](Input& in, bool down) { in.injectKey(k, down); }; };
    auto pad = [](GamepadButton b) { return [b](Input& in, bool down) { in.injectGamepadButton(4, b, down); }; };
    const Case cases[] = {
        {"keyboard", key(Key::RightArrow), key(Key::Return), "Probe got PingInt 2"},
        {"gamepad", pad(GamepadButton::DpadRight), pad(GamepadButton::South), "Probe got PingInt 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui->select(&widget("ClickButton"));
        engine->log().clear();
        for (const auto& act : {c.move, c.press}) {
            act(*input, true);
            engine->runFrames(1);
            act(*input, false);
            engine->runFrames(1);
        }
        EXPECT_EQ(ui->selected(), &widget("IntButton"));
        EXPECT_TRUE(engine->log().contains(c.logged));
        EXPECT_EQ(ui->controlScheme(), ControlScheme::Controller);
    }
}

TEST_F(UiBridgeTest, AltEnterIsTheFullscreenKeyAndClicksNothing) {
    ui->select(&widget("IntButton"));
    input->injectKey(Key::LeftAlt, true);
    engine->runFrames(1);
    input->injectKey(Key::Return, true);
    engine->runFrames(1);
    EXPECT_FALSE(engine->log().containsPart("PingInt"));
}

// The renderer's screen is the one size: Input, the UI and the overlay follow it.
TEST_F(UiBridgeTest, TheRenderersScreenIsEveryonesScreen) {
    renderer->setScreen({800, 450, 1});
    engine->runFrames(1);
    EXPECT_EQ(input->screenWidth(), 800);
    EXPECT_EQ(input->screenHeight(), 450);
    EXPECT_EQ(ui->screenSize().x, 800);
    EXPECT_EQ(ui->screenSize().y, 450);
    EXPECT_EQ(engine->findSystem<GuiOverlay>()->screenSize().y, 450);
    click(lowerLeftCentre("IntButton"));  // laid out for 800 x 450 and hit there
    EXPECT_TRUE(engine->log().contains("Probe got PingInt 2"));
}

// Runs `draw` in every GUI pass.
class GuiUser : public Component {
public:
    std::function<void(GuiOverlay&)> draw;
    void onGui() override {
        if (draw) draw(*engine().findSystem<GuiOverlay>());
    }
};

TEST_F(UiBridgeTest, TheOverlaySeesTheMouseAndTheFirstFinger) {
    int pressed = 0;
    engine->createObject("user")->addComponent<GuiUser>()->draw = [&](GuiOverlay& g) {
        if (g.button({20, 20, 100, 40}, "Overlay")) ++pressed;
    };
    Vec2 at{70, 720 - 40};  // the button's centre, from the lower-left
    click(at);
    engine->runFrames(1);
    EXPECT_EQ(pressed, 1);
    tap(9, at);
    engine->runFrames(2);
    EXPECT_EQ(pressed, 2);
}

// After the GUI pass the renderer holds both layers: the UI's quads and glyphs, then the overlay's triangles.
TEST_F(UiBridgeTest, BothLayersReachTheRendererAfterTheGuiPass) {
    engine->createObject("user")->addComponent<GuiUser>()->draw = [](GuiOverlay& g) { g.label({10, 10, 300, 30}, "overlay text"); };
    engine->runFrames(1);
    const ScreenFrame& s = renderer->screenFrame();
    ASSERT_FALSE(s.batches.empty());
    EXPECT_EQ(s.width, 1280);
    auto uses = [&](const Texture* t) {
        return std::any_of(s.batches.begin(), s.batches.end(), [t](const ScreenBatch& b) { return b.texture == t; });
    };
    EXPECT_TRUE(uses(&renderer->uiAtlas().texture())) << "the labels' glyphs and the buttons' sprites";
    EXPECT_FALSE(uses(renderer->texture("ui/button").get())) << "the sprite is drawn from its copy in the atlas";
    EXPECT_TRUE(uses(renderer->texture(kGuiFontTexture).get())) << "the overlay's text";
    EXPECT_EQ(s.batches.back().texture, renderer->texture(kGuiFontTexture).get()) << "the overlay is drawn last";
    EXPECT_GT(renderer->uiAtlas().size(), 20u);
    EXPECT_TRUE(engine->log().lines().empty()) << engine->log().lines().front();
}

// The gallery's screen (sliced sprites, text, sliders, a picture) is one batch of the atlas.
TEST_F(UiBridgeTest, TheGalleryScreenIsOneBatchOfTheAtlas) {
    engine->runFrames(1);
    const ScreenFrame& s = renderer->screenFrame();
    ASSERT_EQ(s.batches.size(), 1u);
    EXPECT_EQ(s.batches[0].texture, &renderer->uiAtlas().texture());
}

// A frame that adds a glyph sends the GPU only the glyph's cell; a frame that adds none sends
// nothing of the atlas.
TEST_F(UiBridgeTest, AGlyphAddedSendsOnlyItsAreaOfTheAtlas) {
    auto atlasUploads = [&] {
        std::vector<TextureUpload> out;
        for (const TextureUpload& u : renderer->textureUploads())
            if (u.serial == renderer->uiAtlas().texture().serial()) out.push_back(u);
        return out;
    };
    engine->runFrames(1);
    EXPECT_TRUE(atlasUploads().empty()) << "nothing changed since the first frame";
    Label* label = engine->world().findComponent<Label>();
    ASSERT_NE(label, nullptr);
    label->text += "\u0416";  // a letter the gallery has not shown
    engine->runFrames(1);
    std::vector<TextureUpload> sent = atlasUploads();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_GT(sent[0].area.width, 0);
    EXPECT_LT(sent[0].area.width, 64) << "one glyph wide";
    EXPECT_LT(sent[0].area.height, 64);
    EXPECT_LT(sent[0].bytes(), 64u * 64 * 4) << "not the whole " << UiAtlas::kSize << " x " << UiAtlas::kSize << " atlas";
    engine->runFrames(1);
    EXPECT_TRUE(atlasUploads().empty());
}

// A backdrop (the scope, the crosshair) is drawn first, under the UI's buttons.
TEST_F(UiBridgeTest, TheBackdropGoesUnderTheUi) {
    auto scope = std::make_shared<Texture>(4, 4, Color::black());
    renderer->registerTexture("test/scope", scope);
    engine->createObject("user")->addComponent<GuiUser>()->draw = [](GuiOverlay& g) {
        g.drawBackdrop({0, 0, 1280, 720}, "test/scope");
    };
    engine->runFrames(1);
    const ScreenFrame& s = renderer->screenFrame();
    ASSERT_FALSE(s.batches.empty());
    EXPECT_EQ(s.batches.front().texture, scope.get());
    auto scopeBatches = std::count_if(s.batches.begin(), s.batches.end(),
                                      [&](const ScreenBatch& b) { return b.texture == scope.get(); });
    EXPECT_EQ(scopeBatches, 1);
    EXPECT_TRUE(engine->findSystem<GuiOverlay>()->drawList().commands.empty()) << "nothing above the UI";
}

}  // namespace
