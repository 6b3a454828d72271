// The hunt controller on the real range, headless: the start scene brings the record and the
// catalogue, the range is loaded as a player would reach it, and the HUD is pressed through
// the UI toolkit's pointer path. A stand-in on "Hunt/Player/Rifle" records what the rifle is sent.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/hunt/hunt.h"
#include "game/weapon/weapon.h"
#include "game/save/save.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderers.h"
#include "platform/ui/ui.h"
#include "support/hunt_driver.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

// Stands in for the rifle: writes down each message the HUD and the controller send it.
class RifleProbe : public Component {
public:
    // Messages in the order they came, each as one string with its argument, so a test can compare
    // a whole sequence with a single ==.
    std::vector<std::string> calls;
    // The names registered here are the ones messages are sent under, so they have to match the
    // senders' spelling letter for letter, "receivesensity" included.
    static void describe(TypeBuilder<RifleProbe>& t) {
        t.message("Shoot", &RifleProbe::Shoot).message("Zoom", &RifleProbe::Zoom);
        t.message("ZoomDelta", &RifleProbe::ZoomDelta).message("receivesensity", &RifleProbe::receivesensity);
    }
    void Shoot() { calls.push_back("Shoot"); }
    void Zoom() { calls.push_back("Zoom"); }
    void ZoomDelta(int plus) { calls.push_back("ZoomDelta " + std::to_string(plus)); }
    void receivesensity(float s) { calls.push_back("receivesensity " + std::to_string(s)); }
};

std::string sensitivityCall(float s) { return "receivesensity " + std::to_string(s); }

// Shared set-up for the hunt tests. SetUp starts the engine but loads no range: each test first
// writes the preferences and the record it needs, then calls hunt(), because the hunt reads them
// while it starts.
class HuntTest : public ::testing::Test, protected testing_support::GameStart {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.audio = true;
        // The probe's type is registered while the engine starts, so that hunt() can add one to
        // the rifle of each range it loads.
        ASSERT_NO_FATAL_FAILURE(start(o, [](Engine& e) { e.registry().add<RifleProbe>("RifleProbe"); }));
        audio = engine->findSystem<Audio>();
    }

    // A fresh range, first activation done.
    void hunt() {
        // The order matters: the probe goes on after the load and before the first frame, so it
        // hears the sensitivity sent on the first activation. Each call loads the range anew, and
        // pointers or references taken from the previous one must not be used afterwards.
        ASSERT_TRUE(engine->loadSceneNow("range").ok());
        rifle = engine->world().find("Hunt/Player/Rifle")->addComponent<RifleProbe>();
        engine->runFrames(1);
    }
    // Looked up on every call, so it follows the range that hunt() loaded last. It needs a loaded
    // scene with a Game in it.
    Game& game() { return *engine->world().findComponent<Game>(); }
    PreferenceStore& prefs() { return engine->prefs(); }
    // An object below the HUD canvas, shown or not.
    GameObject& widget(const std::string& path) {
        Transform* t = engine->world().find("Canvas")->transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
    // A finger goes down and up on the middle of the widget (the HUD's buttons are a touch
    // screen's; the forms' take a finger or the mouse alike).
    void press(const std::string& path) {
        // The touch scheme comes first because the HUD's buttons are there for fingers, and the
        // refresh lays the widgets out before their rectangles are read.
        ui->setControlScheme(ControlScheme::Touch);
        ui->refresh();
        Vec2 at = widget(path).getComponent<UiVisual>()->placedRect().center();
        // Checked before the touch, so a covered or hidden button fails here by name and its touch
        // does not land on something else.
        ASSERT_EQ(ui->hitTest(at), &widget(path)) << path << " is covered or hidden";
        ui->pointerDown(1, at, ControlScheme::Touch);
        ui->pointerUp(1, at, ControlScheme::Touch);
    }
    // A finger grabs the scroll bar's handle and drags it past the track's left end.
    void dragScrollBarToZero(ScrollBar& bar) {
        ui->refresh();
        // The drag has to start on the handle, wherever the bar's present value has put it. It
        // ends 200 units left of the track at the same height, so the bar stops at its lower end,
        // 0.
        Vec2 handle = bar.handleRect().center();
        ui->pointerDown(0, handle);
        ui->pointerMoved(0, {bar.placedRect().x - 200, handle.y});
        ui->pointerUp(0, {bar.placedRect().x - 200, handle.y});
    }
    // Exactly one frame runs with the key down. The release is injected after it and gets no frame
    // of its own, so a caller sees the state as it is right after the frame that took the key.
    void backKey() {
        input->injectKey(Key::Escape, true);
        engine->runFrames(1);
        input->injectKey(Key::Escape, false);
    }
    // A null reference counts as not shown. Only the form's own switch is read, not whether its
    // parents are active.
    bool shown(const ObjectRef& form) { return form && form->activeSelf(); }
    int storedGold() { return testing_support::storedGold(*data); }

    Audio* audio = nullptr;
    RifleProbe* rifle = nullptr;
};

TEST_F(HuntTest, CountersComeFromTheChosenRifleAndItsLevel) {
    struct Case {
        int weapon, level, damage, ammo;
        float zoom, cooldown;
        const char *rangeLine, *speedLine;
    };
    const Case cases[] = {
        {3, 10, 440, 90, 21, 0.3f, "RANGE : 21", "AT_SPEED : 0.3"},
        {0, 0, 100, 15, 20, 0.8f, "RANGE : 20", "AT_SPEED : 0.8"},
        {7, 4, 350, 56, 12, 0.5f, "RANGE : 12", "AT_SPEED : 0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        // The chosen rifle and its level are set before hunt(), which works the counters out from
        // them as the range starts.
        prefs().setInt("gunnum", c.weapon);
        data->gameData.Weapon_Lv[c.weapon] = c.level;
        // Leaves the counters as a finished hunt would, with the clock stopped below. The counters
        // belong to the engine and outlive a scene, so the zeros, kPlaying and time scale 1
        // checked later can only come from the new hunt's reset.
        Game::counters(*engine).gold = 77, Game::counters(*engine).killed_mon = 5, Game::counters(*engine).game_state = Game::kGameOver;
        engine->time().setTimeScale(0);
        // Emptied so that the lines looked for below were written by this row's hunt and not by an
        // earlier one.
        engine->log().clear();
        hunt();
        EXPECT_EQ(Game::counters(*engine).damage, c.damage);
        EXPECT_EQ(Game::counters(*engine).ammo, c.ammo);
        EXPECT_FLOAT_EQ(Game::counters(*engine).zoom, c.zoom);
        EXPECT_FLOAT_EQ(Game::counters(*engine).cooldowntime, c.cooldown);
        EXPECT_EQ(Game::counters(*engine).gold, 0);
        EXPECT_EQ(Game::counters(*engine).killed_mon, 0);
        EXPECT_EQ(Game::counters(*engine).game_state, Game::kPlaying);
        EXPECT_EQ(engine->time().timeScale(), 1);
        for (std::string line : {"DAMAGE : " + std::to_string(c.damage), "AMMO : " + std::to_string(c.ammo),
                                 std::string(c.rangeLine), std::string(c.speedLine)})
            EXPECT_TRUE(engine->log().contains(line)) << line;
        // Exactly one of the eleven gun objects may be active, the one at the chosen index.
        for (int i = 0; i < 11; ++i) EXPECT_EQ(game().gunob[i]->activeSelf(), i == c.weapon) << "Gun" << i;
    }
}

TEST_F(HuntTest, SensitivityIsFourOnAFirstHuntAndWhatWasStoredAfter) {
    struct Case {
        // When false the key is deleted and `value` is ignored, as on a first hunt.
        bool stored;
        float value, expected, storedAfter;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Two rules meet in these rows. A missing, zero or non-finite number is replaced by 4, in the
    // store too. A finite number outside 0 to 10 is only clamped for use and stays stored: 25
    // plays as 10 and is still 25 afterwards, -3 plays as 0 and is still -3.
    const Case cases[] = {{false, 0, 4, 4}, {true, 0, 4, 4}, {true, 7, 7, 7}, {true, 10, 10, 10},
                          // numbers no player could have chosen, from a damaged or edited store
                          {true, std::nanf(""), 4, 4}, {true, inf, 4, 4}, {true, -inf, 4, 4},
                          {true, 25, 10, 25}, {true, -3, 0, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.stored) prefs().setFloat("sensity", c.value);
        else prefs().deleteKey("sensity");
        hunt();
        EXPECT_EQ(prefs().getFloat("sensity"), c.storedAfter);
        // The bar runs from 0 to 1 for sensitivities from 0 to 10, so 7 puts it at 0.7.
        EXPECT_NEAR(game().senscroll->value(), c.expected * 0.1f, 1e-6);
        // Comparing the whole list also proves that the rifle is told once only, and of the
        // clamped value, not the stored one.
        EXPECT_EQ(rifle->calls, std::vector<std::string>{sensitivityCall(c.expected)});
    }
}

TEST_F(HuntTest, ResumeTakesTheScrollBarAndAZeroBecomesFourNextHunt) {
    hunt();
    press("Hud/Pause");
    // The press only changes the state; the form is switched on by the next frame's update.
    engine->runFrames(1);
    ASSERT_TRUE(shown(game().PasueForm));
    game().senscroll->setValue(0.65f);
    press("PauseForm/Card/Resume");
    EXPECT_EQ(Game::counters(*engine).game_state, Game::kPlaying);
    EXPECT_EQ(engine->time().timeScale(), 1);
    // The bar's 0.65 times ten.
    EXPECT_FLOAT_EQ(prefs().getFloat("sensity"), 6.5f);
    EXPECT_EQ(rifle->calls.back(), sensitivityCall(6.5f));

    game().pause();
    engine->runFrames(1);
    dragScrollBarToZero(*game().senscroll.get());
    EXPECT_EQ(prefs().getFloat("sensity"), 6.5f) << "the bar alone stores nothing";
    press("PauseForm/Card/Resume");
    // Resume stores and sends a plain 0. It is the next hunt's start that takes a stored 0 for
    // "not set" and makes it 4.
    EXPECT_EQ(prefs().getFloat("sensity"), 0);
    EXPECT_EQ(rifle->calls.back(), sensitivityCall(0));
    hunt();
    EXPECT_EQ(prefs().getFloat("sensity"), 4);
}

TEST_F(HuntTest, EachStateSetsItsFormsAndTheClock) {
    struct Case {
        int state;
        bool other, pause, over, clear, red;
        float timeScale;
    };
    // Forms a state does not name keep what they had (all start hidden but the HUD); playing
    // and unknown states leave the clock alone.
    const Case cases[] = {
        {Game::kPlaying, true, false, false, false, false, 0.5f},
        {Game::kPaused, false, true, false, false, false, 0},
        {Game::kCleared, false, false, false, true, false, 0},
        {Game::kGameOver, false, false, true, false, true, 0},
        {5, true, false, false, false, false, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // A fresh range for each row, since forms keep what an earlier state gave them.
        hunt();
        // The cinematic camera eases the clock every frame; without it, only Game could touch it.
        engine->remove(*engine->world().find("ActionCamera"));
        engine->runFrames(1);
        // Half speed is neither the 0 of a stopped clock nor the 1 of a new hunt, so a state that
        // leaves the clock alone is seen to leave it at 0.5.
        engine->time().setTimeScale(0.5f);
        Game::counters(*engine).game_state = c.state;
        // More than one frame, so a state that changed by itself after its first update would be
        // caught below.
        engine->runFrames(3);
        Game& g = game();
        EXPECT_EQ(shown(g.OtherForm), c.other);
        EXPECT_EQ(shown(g.PasueForm), c.pause);
        EXPECT_EQ(shown(g.GameOverForm), c.over);
        EXPECT_EQ(shown(g.GameClearForm), c.clear);
        EXPECT_EQ(shown(g.redback), c.red);
        EXPECT_EQ(engine->time().timeScale(), c.timeScale);
        EXPECT_EQ(Game::counters(*engine).game_state, c.state) << "no state ends by itself";
    }
}

TEST_F(HuntTest, BackKeyPausesOnlyAPlayingHunt) {
    hunt();
    // The help overlay's own back key leaves for the first scene; this is about Game's alone.
    engine->remove(*game().getComponent<HowTo>());
    engine->runFrames(1);
    backKey();
    EXPECT_EQ(Game::counters(*engine).game_state, Game::kPaused);
    EXPECT_FALSE(shown(game().PasueForm)) << "the pause form comes on the next frame";
    engine->runFrames(1);
    EXPECT_TRUE(shown(game().PasueForm));
    // Paused is among them: the back key does not resume a paused hunt, it only starts a pause.
    // The loop ends on kGameOver, which is the state the pause() call after it relies on.
    for (int state : {Game::kPaused, Game::kCleared, Game::kGameOver}) {
        Game::counters(*engine).game_state = state;
        backKey();
        backKey();
        EXPECT_EQ(Game::counters(*engine).game_state, state);
    }
    game().pause();
    EXPECT_EQ(Game::counters(*engine).game_state, Game::kGameOver) << "pause() leaves a hunt that is over";
}

TEST_F(HuntTest, HudShowsTheCountersEveryFrame) {
    hunt();
    Game::counters(*engine).ammo = 7, Game::counters(*engine).killed_mon = 12, Game::counters(*engine).gold = 340;
    engine->runFrames(1);
    EXPECT_EQ(game().ammo2->text, "7");
    EXPECT_EQ(game().killed_mon2->text, "12");
    EXPECT_EQ(game().gold2->text, "340");
    // An empty magazine must read "0", not a blank label.
    Game::counters(*engine).ammo = 0;
    engine->runFrames(1);
    EXPECT_EQ(game().ammo2->text, "0");
}

TEST_F(HuntTest, HudButtonsReachTheRifle) {
    hunt();
    // Drops the sensitivity message sent while the range started, so only the presses are left to
    // compare.
    rifle->calls.clear();
    for (const char* b : {"Hud/Shoot", "Hud/Zoom", "Hud/ZoomIn", "Hud/ZoomOut"}) press(b);
    EXPECT_EQ(rifle->calls, (std::vector<std::string>{"Shoot", "Zoom", "ZoomDelta 1", "ZoomDelta -1"}));
}

// Every control of a form lies whole on the screen, overlaps no other and takes its own touch
// (the counters' backing takes none: a drag there still turns the view).
void expectLaidOut(UiSystem& ui, const std::vector<GameObject*>& controls, Vec2 screen) {
    // The size is set before the refresh, which places every control again for that screen;
    // rectangles read earlier belong to the previous size.
    ui.setScreenSize(screen);
    ui.refresh();
    // Strict comparisons, so controls that only share an edge do not count as overlapping: one
    // ending at x = 100 and another starting there are fine.
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
    };
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Rect r = controls[i]->getComponent<UiVisual>()->placedRect();
        SCOPED_TRACE(controls[i]->name);
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.right() <= screen.x && r.bottom() <= screen.y);
        // The shorter side is measured against the screen's height: at least 43.2 on a screen 720
        // high, 86.4 on one 1440 high.
        EXPECT_GE(std::min(r.width, r.height), 0.06f * screen.y) << "big enough for a thumb";
        // Only controls with a hit area are asked for their own touch; the others still have to
        // fit and keep clear of the rest.
        if (controls[i]->getComponent<HitArea>()) {
            EXPECT_EQ(ui.hitTest(r.center()), controls[i]);
        }
        // Compares with the earlier controls only, so each pair is checked once.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(overlap(r, controls[j]->getComponent<UiVisual>()->placedRect())) << controls[j]->name;
    }
}

TEST_F(HuntTest, FormsFitLandscapePhonesAndDesktops) {
    hunt();
    // From 4:3 (1024 x 768) to about 19.5:9 (2340 x 1080), the narrowest and the widest shapes the
    // forms must fit.
    const Vec2 screens[] = {{1280, 720}, {2340, 1080}, {2960, 1440}, {1920, 1080}, {1024, 768}};
    // Returns pointers into the range that is loaded now. The HUD's list is therefore used up
    // before the loop below loads another range, and each form's list is made after its own
    // hunt().
    auto controls = [&](const std::vector<const char*>& paths) {
        std::vector<GameObject*> out;
        for (const char* p : paths) out.push_back(&widget(p));
        return out;
    };
    const auto hud = controls({"Hud/Pause", "Hud/Shoot", "Hud/Zoom", "Hud/ZoomIn", "Hud/ZoomOut", "Hud/CounterBack"});
    ui->setControlScheme(ControlScheme::Touch);  // the HUD's buttons are there for fingers
    for (Vec2 screen : screens) expectLaidOut(*ui, hud, screen);
    const std::pair<int, std::vector<const char*>> forms[] = {
        {Game::kPaused, {"PauseForm/Card/Sensitivity", "PauseForm/Card/Resume", "PauseForm/Card/Restart",
                         "PauseForm/Card/Menu"}},
        {Game::kGameOver, {"GameOverForm/Card/Restart", "GameOverForm/Card/Menu"}},
        {Game::kCleared, {"GameClearForm/Card/Next", "GameClearForm/Card/Restart", "GameClearForm/Card/Menu"}},
    };
    for (const auto& [state, paths] : forms) {
        SCOPED_TRACE(state);
        hunt();
        Game::counters(*engine).game_state = state;
        // One frame lets the state show its form, without which the controls could not be hit.
        engine->runFrames(1);
        for (Vec2 screen : screens) expectLaidOut(*ui, controls(paths), screen);
    }
}

TEST_F(HuntTest, GameOverBanksTheHuntsGoldOnceAndSaves) {
    data->gameData.gold = 1000;
    data->SaveData();
    hunt();
    Game::counters(*engine).gold = 120;
    Game::counters(*engine).game_state = Game::kGameOver;
    // The state stays kGameOver for all 30 frames, so banking on every frame would give 1000 + 30
    // * 120 = 4600. The 1120 shows it is done once.
    engine->runFrames(30);
    EXPECT_EQ(data->gameData.gold, 1120);
    EXPECT_EQ(storedGold(), 1120);
    EXPECT_TRUE(engine->log().contains("gold ledger: +120 hunt banked, balance 1120"));
    auto* source = engine->world().find("Game")->getComponent<AudioSource>();
    EXPECT_EQ(source->oneShotCount(), 1) << "the game-over sound plays once";
}

TEST_F(HuntTest, BankedGoldSaturatesInsteadOfWrapping) {
    // Ten below the largest 32-bit number: adding 120 would pass it by 110, so the balance has to
    // stop at the maximum.
    data->gameData.gold = std::numeric_limits<std::int32_t>::max() - 10;
    data->SaveData();
    hunt();
    Game::counters(*engine).gold = 120;
    Game::counters(*engine).game_state = Game::kCleared;
    engine->runFrames(2);
    EXPECT_EQ(storedGold(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(HuntTest, AHuntLeftFromThePauseFormBanksNothing) {
    data->gameData.gold = 500;
    data->SaveData();
    hunt();
    Game::counters(*engine).gold = 120;
    Game::counters(*engine).killed_mon = 3;
    press("Hud/Pause");
    engine->runFrames(1);
    press("PauseForm/Card/Menu");
    engine->runFrames(2);
    // The gold is banked by the end states, and this hunt never reached one. The kills are banked
    // by the exit itself, so the three still count.
    EXPECT_EQ(storedGold(), 500);
    EXPECT_EQ(prefs().getInt("killed_monster"), 3);
}

TEST_F(HuntTest, ClearRaisesClearStageOnlyUpward) {
    struct Case {
        int stage, clearStage, expected;
    };
    // The stored value becomes the larger of the two: stage 5 leaves a 7 alone and lifts a 3 to 5.
    const Case cases[] = {{5, 7, 7}, {5, 3, 5}, {5, 5, 5}};
    for (const Case& c : cases) {
        // Puts both numbers in one trace value: stage 5 with clear_stage 7 reads 507.
        SCOPED_TRACE(c.stage * 100 + c.clearStage);
        prefs().setInt("stage", c.stage);
        prefs().setInt("clear_stage", c.clearStage);
        hunt();
        Game::counters(*engine).game_state = Game::kCleared;
        engine->runFrames(2);
        EXPECT_EQ(prefs().getInt("clear_stage"), c.expected);
        EXPECT_EQ(engine->world().find("Game")->getComponent<AudioSource>()->oneShotCount(), 1);
    }
}

TEST_F(HuntTest, ExitsBankTheKillsAndLoadTheirLoadingScene) {
    struct Case {
        const char* operation;
        int mode;
        bool raisesMax, advancesStage;
        const char* scene;
    };
    // The two *_scene exits raise max_score and the *_hunting ones do not. Only restart_scene has
    // a row for each mode, since the mode decides which loading scene it goes to. next_hunting
    // alone moves the stage on.
    const Case cases[] = {
        {"main_scene", 0, true, false, "loading_tomain"},
        {"restart_scene", 0, true, false, "loading_tosurvival"},
        {"restart_scene", 1, true, false, "loading_tomission"},
        {"restart_hunting", 1, false, false, "loading_tomission"},
        {"main_hunting", 1, false, false, "loading_tomain"},
        {"next_hunting", 1, false, true, "loading_tomission"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " mode " + std::to_string(c.mode));
        prefs().setInt("mode", c.mode);
        prefs().setInt("stage", 4);
        prefs().setInt("killed_monster", 10);
        prefs().setInt("max_score", 2);
        hunt();
        Game::counters(*engine).killed_mon = 3;
        // Game over stops the clock during the next frame, so the time scale of 1 checked after
        // the exit proves that the exit set it running again.
        Game::counters(*engine).game_state = Game::kGameOver;
        engine->runFrames(1);
        engine->log().clear();
        // Sent by name, so the registered message is tested along with the method behind it.
        engine->sendMessage(*engine->world().find("Game"), c.operation);
        EXPECT_EQ(engine->time().timeScale(), 1);
        EXPECT_EQ(prefs().getInt("killed_monster"), 13);
        // Three kills beat the stored 2, so an exit that raises the best leaves 3 and any other
        // leaves 2.
        EXPECT_EQ(prefs().getInt("max_score"), c.raisesMax ? 3 : 2);
        EXPECT_EQ(prefs().getInt("stage"), c.advancesStage ? 5 : 4);
        EXPECT_EQ(engine->activeSceneName(), "range") << "the load waits for the end of the frame";
        engine->runFrames(1);
        EXPECT_EQ(engine->activeSceneName(), c.scene);
        EXPECT_TRUE(engine->log().lines().empty() || !engine->log().containsPart("cannot load scene"));
    }
}

// The store may hold any int: a lifetime count or a stage at the top of the range stays there.
TEST_F(HuntTest, StoredCountsAtTheTopOfTheRangeStayThereOnTheWayOut) {
    prefs().setInt("mode", 1);
    prefs().setInt("stage", std::numeric_limits<int>::max());
    // One below the top, so adding three kills would overflow by two; the stage is at the top
    // already and has no room for its step of one.
    prefs().setInt("killed_monster", std::numeric_limits<int>::max() - 1);
    hunt();
    Game::counters(*engine).killed_mon = 3;
    // Called directly and checked with no frame in between: the counts are written during the
    // call, not when the next scene loads.
    game().next_hunting();
    EXPECT_EQ(prefs().getInt("killed_monster"), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs().getInt("stage"), std::numeric_limits<int>::max());
}

TEST_F(HuntTest, MaxScoreIsNeverLowered) {
    prefs().setInt("max_score", 9);
    hunt();
    // Fewer than the stored 9, on an exit that does raise the best when it is beaten.
    Game::counters(*engine).killed_mon = 4;
    game().main_scene();
    EXPECT_EQ(prefs().getInt("max_score"), 9);
}

TEST_F(HuntTest, TheChosenSkinDressesTheFirstTwoBodies) {
    hunt();
    // The highest skin tried below is index 20, so the list needs at least 21 materials.
    ASSERT_GE(game().charmat.size(), 21u);
    for (int skin : {0, 5, 20}) {
        SCOPED_TRACE(skin);
        prefs().setInt("char", skin);
        // The skin is read as the range starts, so each choice needs a new hunt.
        hunt();
        for (int i = 0; i < 2; ++i) {
            auto* body = game().playerob[i]->getComponent<RendererComponent>();
            EXPECT_EQ(body->material().color, game().charmat[skin].color) << "Body" << i;
        }
    }
}

TEST_F(HuntTest, EndSoundsAreInTheAudioLibrary) {
    hunt();
    for (const char* name : {HuntSounds::kGameOver, HuntSounds::kClear}) {
        ClipHandle clip = audio->clip(name);
        ASSERT_NE(clip, nullptr) << name;
        // A clip that is present but empty or cut very short would fail here.
        EXPECT_GT(clip->length(), 0.5f) << name;
    }
    // The Game's own sound references must resolve to the very clips the library holds under these
    // names, not merely to some clip.
    EXPECT_EQ(game().sfx_gameover.resolve(*engine), audio->clip(HuntSounds::kGameOver));
    EXPECT_EQ(game().sfx_gameclear.resolve(*engine), audio->clip(HuntSounds::kClear));
}

}  // namespace
