// The options panel of the real main menu: what each control stores, that it is applied, and
// that it is still there at the next start.
#include "tests/game/menu/menu_fixture.h"

using namespace platform;

namespace {

// Every test here walks from a fresh boot to the main menu. The Options panel is a hidden part of
// that scene's Canvas, so its widgets can be found by path before it is shown but tapped only
// after.
class OptionsTest : public MenuTest {
protected:
    // Boot comes first because the start scene brings objects the panel acts on, such as the
    // music; loading main straight then skips the timed screens. A failed assertion in here ends
    // only this helper, and the test that called it carries on.
    void openOptions() {
        boot();
        open("main");
        tap("Canvas/Normal/Options");
        ASSERT_TRUE(shown("Canvas/Options"));
    }
    // The label is looked up on each call, so no reference outlives a scene load.
    Label& caption(const std::string& button) {
        return *widget("Canvas/Options/" + button + "/Caption").getComponent<Label>();
    }
};

TEST_F(OptionsTest, TheSensitivityStartsWhereTheHuntWouldAndStepsInTenths) {
    openOptions();
    auto& slider = *widget("Canvas/Options/Sensitivity").getComponent<Slider>();
    // The slider runs from 0 to 1 and the stored value is ten times that: 0.4 stands for 4, and
    // one step up stores 5.
    EXPECT_FLOAT_EQ(slider.value(), 0.4f);
    tap("Canvas/Options/SensitivityUp");
    EXPECT_FLOAT_EQ(prefs().getFloat("sensity"), 5);
    // Eight more steps from 5 would make 13; the value stops at 10, the slider's right end.
    for (int i = 0; i < 8; ++i) tap("Canvas/Options/SensitivityUp");
    EXPECT_FLOAT_EQ(prefs().getFloat("sensity"), 10);
    EXPECT_FLOAT_EQ(slider.value(), 1);
    // A dragged slider is stored too.
    slider.setValue(0.25f);
    engine->runFrames(1);
    EXPECT_FLOAT_EQ(prefs().getFloat("sensity"), 2.5f);
}

TEST_F(OptionsTest, TheSwitchesFlipTheirKeysAndSayTheirState) {
    openOptions();
    EXPECT_EQ(caption("Music").text, "Music: on");
    EXPECT_EQ(caption("BulletCamera").text, "Bullet camera: on");
    tap("Canvas/Options/Music");
    // This key counts backwards: 1 is off and 0 is on, so a player who never touched it hears
    // music.
    EXPECT_EQ(prefs().getInt("bgm_on"), 1);
    EXPECT_EQ(caption("Music").text, "Music: off");
    // The music source follows the key in its own update, so it gets one more frame after the tap.
    engine->runFrames(1);
    EXPECT_TRUE(engine->world().findComponent<bgm>()->thisaudio->mute);
    tap("Canvas/Options/Music");
    EXPECT_EQ(prefs().getInt("bgm_on"), 0);
    tap("Canvas/Options/BulletCamera");
    // Unlike the music key, 0 means off here, and with nothing stored the camera is on.
    EXPECT_EQ(prefs().getInt("bullet_camera"), 0);
    EXPECT_FALSE(settings::bulletCamera(*engine));
    tap("Canvas/Options/LeftHanded");
    EXPECT_TRUE(settings::leftHanded(*engine));
    EXPECT_EQ(caption("LeftHanded").text, "Left-handed: on");
    tap("Canvas/Options/Fullscreen");  // no window here: stored only
    EXPECT_EQ(prefs().getInt("fullscreen"), 1);
}

TEST_F(OptionsTest, TheSoundVolumeIsAppliedAtOnceAndAgainAtTheNextStart) {
    openOptions();
    EXPECT_FLOAT_EQ(audio->masterVolume(), 1);
    for (int i = 0; i < 3; ++i) tap("Canvas/Options/VolumeDown");
    // Three steps of a tenth from 1. A tenth has no exact binary form, so the result is compared
    // with a tolerance.
    EXPECT_NEAR(prefs().getFloat("sound_volume"), 0.7f, 1e-6);
    EXPECT_NEAR(audio->masterVolume(), 0.7f, 1e-6);
    tap("Canvas/Options/LeftHanded");
    // The old engine must be gone before the next one opens the same data directory; plain
    // assignment would build the new one first and have both alive together.
    engine.reset();  // the game closes

    testing_support::TestEngineOptions o;
    o.dataDir = dir.path();
    o.audio = true;
    engine = testing_support::makeEngine(o);
    // Only audio is looked up again. The fixture's input and ui still point into the closed
    // engine, so tap and backKey cannot be used from here on.
    audio = engine->findSystem<Audio>();
    boot();
    EXPECT_NEAR(audio->masterVolume(), 0.7f, 1e-6);
    EXPECT_TRUE(settings::leftHanded(*engine));
}

TEST_F(OptionsTest, KeysAndTheGamepadReachTheMenuButtonsWithTheFocusShown) {
    boot();
    open("main");
    ui->refresh();
    // One ring is four quads in the ring colour, so 0 means no ring, 4 exactly one and 8 would
    // mean two.
    auto ringQuads = [&] {
        int n = 0;
        for (const DrawCommand& c : ui->drawList().commands) n += c.kind == DrawCommand::Kind::Quad && c.color == UiSystem::kFocusRingColor;
        return n;
    };
    EXPECT_EQ(ringQuads(), 0);
    input->injectKey(Key::DownArrow, true);
    engine->runFrames(1);
    input->injectKey(Key::DownArrow, false);
    EXPECT_EQ(ui->selected(), &widget("Canvas/Normal/Missions"));
    EXPECT_EQ(ringQuads(), 4);
    // The mouse rings what it is over instead; a finger rings nothing.
    Vec2 survival = widget("Canvas/Normal/Survival").getComponent<UiVisual>()->placedRect().center();
    // Missions still has the key focus, yet the count stays at 4: the ring moves to the hovered
    // button, it is not added to the first.
    ui->pointerMoved(0, survival, ControlScheme::Mouse);
    ui->refresh();
    EXPECT_EQ(ringQuads(), 4);
    // The mouse leaves the button first, or its own hover ring would be counted against the
    // finger.
    ui->pointerMoved(0, {1270, 710}, ControlScheme::Mouse);
    ui->pointerDown(1, survival, ControlScheme::Touch);
    ui->refresh();
    EXPECT_EQ(ringQuads(), 0);
    // The finger slides off before it lifts, so the release does not press Survival and leave the
    // menu.
    ui->pointerMoved(1, {1270, 710}, ControlScheme::Touch);
    ui->pointerUp(1, {1270, 710}, ControlScheme::Touch);
    input->injectKey(Key::DownArrow, true);
    engine->runFrames(1);
    input->injectKey(Key::DownArrow, false);
    // The second arrow press only brings the ring back; selecting Missions by hand makes the next
    // step independent of where that press landed.
    ui->select(&widget("Canvas/Normal/Missions"));
    ui->refresh();
    EXPECT_EQ(ringQuads(), 4);
    input->injectKey(Key::Return, true);
    engine->runFrames(1);
    input->injectKey(Key::Return, false);
    engine->runFrames(1);
    EXPECT_EQ(engine->activeSceneName(), "stage_select");
    // A gamepad: D-pad to the first stage, A starts it.
    input->injectGamepadButton(0, GamepadButton::DpadDown, true);
    engine->runFrames(1);
    input->injectGamepadButton(0, GamepadButton::DpadDown, false);
    ASSERT_NE(ui->selected(), nullptr);
    EXPECT_EQ(ui->selected()->name, "Stage1");
    input->injectGamepadButton(0, GamepadButton::South, true);
    engine->runFrames(1);
    input->injectGamepadButton(0, GamepadButton::South, false);
    engine->runFrames(1);
    EXPECT_EQ(engine->activeSceneName(), "loading_tomission");
}

TEST_F(OptionsTest, ALeftHandedHudMirrorsItsButtonsToTheOtherSide) {
    boot();
    prefs().setInt("left_handed", 1);
    GameObject* hud = engine->createObject("Hud");
    GameObject* shoot = engine->createObject("Shoot", hud);
    auto* r = shoot->addComponent<UiRect>();
    r->anchorMin = r->anchorMax = {1, 1};
    r->pivot = {1, 1};
    r->position = {-40, -60};
    // The list is filled before the first frame, which is when the layout mirrors it. Only x
    // changes: anchors and pivot go from 1 to 0 and the offset from -40 to 40, while y keeps its
    // -60.
    hud->addComponent<HandedLayout>()->mirrored = {shoot->ref()};
    engine->runFrames(1);
    EXPECT_EQ(r->anchorMin.x, 0);
    EXPECT_EQ(r->anchorMax.x, 0);
    EXPECT_EQ(r->pivot.x, 0);
    EXPECT_EQ(r->position.x, 40);
    EXPECT_EQ(r->position.y, -60);
}

}  // namespace

// A language button stores its index and the menu comes back in that language at once, the
// chosen button marked; the switches speak it too, and the next start keeps it.
TEST_F(OptionsTest, AChosenLanguageAppliesAtOnceAndIsMarked) {
    openOptions();
    EXPECT_EQ(ui->language(), "en");
    tap("Canvas/Options/Language1");  // 한국어
    ASSERT_TRUE(reach("main"));
    // The menu reloads under the same name, so reach can return after a single frame; this one
    // gives the new scene time to settle.
    engine->runFrames(1);
    EXPECT_EQ(prefs().getInt("Language"), 1);
    EXPECT_EQ(ui->language(), "ko");
    ui->refresh();
    EXPECT_EQ(widget("Canvas/Normal/Missions/Caption").getComponent<Label>()->text, "미션");
    tap("Canvas/Normal/Options");
    ui->refresh();
    EXPECT_EQ(caption("Music").text, "음악: 켜짐");
    // The panel is fetched after the reload, since the one that took the tap belonged to the
    // previous scene.
    const auto& panel = *engine->world().findComponent<OptionsPanel>();
    EXPECT_EQ(widget("Canvas/Options/Language1").getComponent<Sprite>()->color, panel.languageMark);
    EXPECT_NE(widget("Canvas/Options/Language0").getComponent<Sprite>()->color, panel.languageMark);
    EXPECT_EQ(caption("Language2").text, "日本語") << "each language named in its own";

    tap("Canvas/Options/Language8");  // any other language: English
    ASSERT_TRUE(reach("main"));
    engine->runFrames(1);
    EXPECT_EQ(ui->language(), "en");
}
