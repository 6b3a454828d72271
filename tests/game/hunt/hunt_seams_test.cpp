// Where the hunt meets the engine: who owns the time scale whatever the scene order, an engine
// with no store file, device events in the frame they happen, the cursor and Escape on the
// forms, a click that belongs to the UI alone, and the touch buttons kept for fingers.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "game/hunt/hunt.h"
#include "game/weapon/weapon.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

// Stands where the window's event pump is: what it is given runs at the start of the next
// frame, before input's step, as events the window pumps do.
class ScriptedDevice : public EngineSystem {
public:
    explicit ScriptedDevice(Engine& engine) : engine_(engine) {}
    std::function<void(Input&)> next;
    void beginFrame() override {
        if (!next) return;
        // The script is taken out of next before it runs, so it plays in one frame only. A script
        // may set next itself to queue something for the following frame; clearing next after the
        // call would wipe that out.
        auto act = std::exchange(next, nullptr);
        act(*engine_.findSystem<Input>());
    }

private:
    Engine& engine_;
};

// The game's assets with the hunt's cinematic camera moved to the end of Hunt/Hunt, after `Game`.
class CameraLastAssets {
public:
    CameraLastAssets() {
        namespace fs = std::filesystem;
        const fs::path real = SCOPEHUNT_ASSET_DIR;
        linkAllBut(real, dir.path(), "templates");
        linkAllBut(real / "templates", dir.path() / "templates", "Hunt");
        fs::create_directory(dir.path() / "templates/Hunt");
        std::ifstream in(real / "templates/Hunt/Hunt.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string hunt = text.str();
        const std::string camera = "\n    {\"template\": \"Weapon/ActionCamera\"},";
        std::size_t at = hunt.find(camera);
        EXPECT_NE(at, std::string::npos) << "the hunt no longer names its camera so";
        hunt.erase(at, camera.size());
        hunt.insert(hunt.rfind("\n  ]"), ",\n    {\"template\": \"Weapon/ActionCamera\"}");
        std::ofstream(dir.path() / "templates/Hunt/Hunt.json") << hunt;
    }
    const std::filesystem::path& path() const { return dir.path(); }

private:
    // `to` made, holding links to everything in `from` but `except`.
    static void linkAllBut(const std::filesystem::path& from, const std::filesystem::path& to, const char* except) {
        std::filesystem::create_directories(to);
        for (const auto& entry : std::filesystem::directory_iterator(from))
            if (entry.path().filename() != except) std::filesystem::create_symlink(entry.path(), to / entry.path().filename());
    }
    testing_support::TempDir dir;
};

class HuntSeamsTest : public ::testing::Test {
protected:
    void SetUp() override { start(SCOPEHUNT_ASSET_DIR); }
    void TearDown() override {
        engine.reset();
    }
    void start(const std::filesystem::path& assets, const std::string& scene = "range") {
        testing_support::TestEngineOptions o;
        o.assetDir = assets;
        o.events = [this](Engine& e) {
            auto d = std::make_unique<ScriptedDevice>(e);
            device = d.get();
            return d;
        };
        engine = testing_support::makeEngine(o);
        input = engine->findSystem<Input>();
        ui = engine->findSystem<UiSystem>();
        ASSERT_TRUE(engine->loadSceneNow(scene).ok());
        engine->runFrames(2);
    }
    Game& game() { return *engine->world().findComponent<Game>(); }
    AS_ActionCamera& camera() { return *engine->world().findComponent<AS_ActionCamera>(); }
    // Where the object named `name` comes in scene order (the roots in turn, each before its children).
    int sceneIndex(const std::string& name) {
        int n = 0, found = -1;
        std::function<void(const Transform&)> visit = [&](const Transform& t) {
            if (t.gameObject().name == name && found < 0) found = n;
            ++n;
            for (const Transform* child : t.children()) visit(*child);
        };
        for (const GameObject* root : engine->world().roots()) visit(root->transform());
        return found;
    }
    // The middle of a widget in input's coordinates (lower-left origin).
    Vec2 centreOf(const std::string& path) {
        ui->refresh();
        Transform* t = engine->world().find("Canvas")->transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        Vec2 c = t->gameObject().getComponent<UiVisual>()->placedRect().center();
        return {c.x, static_cast<float>(input->screenHeight()) - c.y};
    }
    void press(Key key) {
        input->injectKey(key, true);
        engine->runFrames(1);
        input->injectKey(key, false);
        engine->runFrames(1);
    }
    void pressEscape() { press(Key::Escape); }

    std::unique_ptr<Engine> engine;
    ScriptedDevice* device = nullptr;
    Input* input = nullptr;
    UiSystem* ui = nullptr;
};

class TimeScaleOrderTest : public HuntSeamsTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (GetParam()) assets = std::make_unique<CameraLastAssets>();
        start(assets ? assets->path() : std::filesystem::path(SCOPEHUNT_ASSET_DIR));
        bool cameraFirst = sceneIndex("ActionCamera") < sceneIndex("Game");
        ASSERT_EQ(cameraFirst, !GetParam()) << "the scene order under test";
    }
    std::unique_ptr<CameraLastAssets> assets;
};

TEST_P(TimeScaleOrderTest, TheHuntsHoldWinsAndTheCameraStillEases) {
    camera().Slowmotion(0.01f, 1.0f);
    engine->runFrames(1);
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 0.505f);  // halfway from 1 toward 0.01
    engine->runFrames(1);
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 0.2575f);
    for (int state : {Game::kPaused, Game::kCleared, Game::kGameOver}) {
        SCOPED_TRACE(state);
        Game::counters(*engine).game_state = state;
        engine->runFrames(1);
        double clock = engine->time().time;
        engine->runFrames(5);
        EXPECT_EQ(engine->time().timeScale(), 0);
        EXPECT_EQ(engine->time().time, clock);
        game().resume();
        EXPECT_EQ(engine->time().timeScale(), 1);
    }
    game().pause();
    engine->runFrames(3);
    game().main_scene();  // to a loading screen, which runs at full speed
    engine->runFrames(2);
    EXPECT_EQ(engine->activeSceneName(), "loading_tomain");
    EXPECT_EQ(engine->time().timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, TimeScaleOrderTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "CameraAfterGame" : "CameraBeforeGame"; });

TEST(EngineStoreTest, AnEngineWithoutAStoreFileLoadsTheRangeAndRuns) {
    auto engine = testing_support::makeEngine();  // no data folder
    ASSERT_TRUE(engine->loadSceneNow("range").ok());
    engine->runFrames(60);
    EXPECT_EQ(engine->prefs().getFloat("sensity"), 4);  // the first hunt's sensitivity, kept in memory
    EXPECT_EQ(engine->prefs().file(), ":memory:");
}

TEST_F(HuntSeamsTest, ThePauseFormFreesTheCursorAndAClickOnResumeResumesInThatFrameWithoutAShot) {
    EXPECT_TRUE(input->cursorLocked());  // aiming
    game().pause();  // the pause button's message
    engine->runFrames(1);
    EXPECT_FALSE(input->cursorLocked());
    int ammo = Game::counters(*engine).ammo;
    Vec2 resume = centreOf("PauseForm/Card/Resume");
    device->next = [resume](Input& in) {  // a quick click: move, press and release in one frame
        in.injectMouseMove(resume);
        in.injectMouseButton(MouseButton::Left, true);
        in.injectMouseButton(MouseButton::Left, false);
    };
    engine->runFrames(1);
    EXPECT_EQ(Game::counters(*engine).game_state, Game::kPlaying) << "the click reached the button in the frame it was sent";
    EXPECT_EQ(Game::counters(*engine).ammo, ammo) << "the click was the button's, not the rifle's";
    engine->runFrames(1);
    EXPECT_EQ(testing_support::liveRootsNamed(*engine, "Bullet"), 0);
    EXPECT_TRUE(input->cursorLocked());
}

TEST_F(HuntSeamsTest, EscapePausesAndResumesWhereThereIsNoHelpOverlay) {
    engine->remove(*engine->world().findComponent<HowTo>());
    engine->runFrames(1);
    pressEscape();
    EXPECT_EQ(Game::counters(*engine).game_state, Game::kPaused) << "the Escape that pauses does not also resume";
    engine->runFrames(3);
    EXPECT_EQ(Game::counters(*engine).game_state, Game::kPaused);
    pressEscape();
    EXPECT_EQ(Game::counters(*engine).game_state, Game::kPlaying);
    EXPECT_EQ(engine->time().timeScale(), 1);
    EXPECT_EQ(engine->activeSceneName(), "range");
}

TEST_F(HuntSeamsTest, OnTheRangeEscapeKeepsTheHelpOverlaysWay) {
    pressEscape();
    // The overlay's way out leads to the first scene of the build order, not to a pause.
    EXPECT_EQ(engine->activeSceneName(), engine->buildOrder().front());
    EXPECT_FALSE(input->cursorLocked()) << "a screen without aiming frees the cursor";
}

// Every real hunt: Escape pauses and resumes without leaving it (the help overlay and its way
// back to the first scene are the range's alone), and P does the same everywhere.
class HuntKeysTest : public HuntSeamsTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { start(SCOPEHUNT_ASSET_DIR, GetParam()); }
    void expectPauseAndResume(Key key) {
        SCOPED_TRACE(keyName(key));
        press(key);
        EXPECT_EQ(Game::counters(*engine).game_state, Game::kPaused) << "the key that pauses does not also resume";
        engine->runFrames(3);
        EXPECT_EQ(engine->time().timeScale(), 0);
        press(key);
        EXPECT_EQ(Game::counters(*engine).game_state, Game::kPlaying);
        EXPECT_EQ(engine->time().timeScale(), 1);
        EXPECT_EQ(engine->activeSceneName(), GetParam());
    }
};

TEST_P(HuntKeysTest, EscapeAndPPauseAndResumeWithoutLeavingTheHunt) {
    EXPECT_TRUE(engine->world().findComponents<HowTo>().empty()) << "no help overlay over a real hunt";
    expectPauseAndResume(Key::Escape);
    expectPauseAndResume(Key::P);
}

INSTANTIATE_TEST_SUITE_P(RealHunts, HuntKeysTest, ::testing::Values("game_mission", "game_survival", "SM2", "SM3"));

TEST_F(HuntSeamsTest, OnTheRangePPausesAndResumesWhileEscapeStillLeaves) {
    press(Key::P);
    EXPECT_EQ(Game::counters(*engine).game_state, Game::kPaused);
    press(Key::P);
    EXPECT_EQ(Game::counters(*engine).game_state, Game::kPlaying);
    EXPECT_EQ(engine->activeSceneName(), "range");
}

TEST_F(HuntSeamsTest, TouchButtonsStayAwayFromTheMouseAndComeBackOnTheFirstTouch) {
    engine->runFrames(30);  // past the rifle's fire rate
    Vec2 shoot = centreOf("Hud/Shoot");
    Vec2 topLeft{shoot.x, static_cast<float>(input->screenHeight()) - shoot.y};
    EXPECT_EQ(ui->hitTest(topLeft), nullptr) << "a mouse player has no fire button over the aim";
    int ammo = Game::counters(*engine).ammo;
    input->injectTouch(3, TouchPhase::Began, shoot);
    engine->runFrames(1);
    input->injectTouch(3, TouchPhase::Ended, shoot);
    engine->runFrames(1);
    EXPECT_EQ(Game::counters(*engine).ammo, ammo - 1) << "the first touch lands on the button it brings back";
    EXPECT_NE(ui->hitTest(topLeft), nullptr);
}

}  // namespace
