// A player at the real menus, headless: the start scene brings the record, the catalogue and
// the music, and widgets are pressed through the UI toolkit's pointer path.
#pragma once
#include <gtest/gtest.h>

#include "game/menu/menu.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

class MenuTest : public ::testing::Test {
protected:
    // Game seconds from the start scene to the main menu offline: the boot step, the promotion
    // screen (7 s and 1), the logo (2 s), with a margin.
    static constexpr double kStartToMain = 11;

    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.dataDir = dir.path();
        o.audio = true;
        o.adFillRate = adFillRate;
        engine = testing_support::makeEngine(o);
        audio = engine->findSystem<platform::Audio>();
        input = engine->findSystem<platform::Input>();
        if (!input) input = &platform::installInput(*engine);
        ui = engine->findSystem<platform::UiSystem>();
    }
    // The run as the program starts it: the first scene of the build, one frame.
    void boot() {
        ASSERT_TRUE(engine->loadSceneNow(engine->buildOrder().front()).ok());
        engine->runFrames(1);
    }
    // A scene loaded straight, first activation done.
    void open(const std::string& scene) {
        ASSERT_TRUE(engine->loadSceneNow(scene).ok());
        engine->runFrames(1);
    }
    // Frames until the scene is `scene` (at most `seconds` of game clock).
    ::testing::AssertionResult reach(const std::string& scene, double seconds = 5) {
        for (int i = 0; i < seconds * 60 && engine->activeSceneName() != scene; ++i) engine->runFrames(1);
        if (engine->activeSceneName() == scene) {
            engine->runFrames(1);  // its first activation
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "still on " << engine->activeSceneName() << ", not " << scene;
    }
    // An object by its path from a root, shown or hidden.
    platform::GameObject& widget(const std::string& path) {
        auto slash = path.find('/');
        platform::GameObject* root = engine->world().find(path.substr(0, slash));
        platform::Transform* t = root && slash != std::string::npos ? root->transform().find(path.substr(slash + 1)) : nullptr;
        platform::GameObject* o = t ? &t->gameObject() : root;
        EXPECT_NE(o, nullptr) << path << " is not in " << engine->activeSceneName();
        return *o;
    }
    // A finger taps the middle of the widget; the frame after carries out what it asked.
    void tap(const std::string& path) {
        ui->refresh();
        platform::Vec2 at = widget(path).getComponent<platform::UiVisual>()->placedRect().center();
        platform::GameObject* hit = ui->hitTest(at);
        ASSERT_EQ(hit, &widget(path)) << path << " is covered or hidden by " << (hit ? hit->name : "nothing");
        ui->pointerDown(1, at, platform::ControlScheme::Touch);
        ui->pointerUp(1, at, platform::ControlScheme::Touch);
        engine->runFrames(1);
    }
    // The back key (Escape, the phone's back button) goes down for one frame.
    void backKey() {
        input->injectKey(platform::Key::Escape, true);
        engine->runFrames(1);
        input->injectKey(platform::Key::Escape, false);
        engine->runFrames(1);
    }
    bool shown(const std::string& path) { return widget(path).activeInHierarchy(); }
    platform::PreferenceStore& prefs() { return engine->prefs(); }
    bool logged(const std::string& line) { return engine->log().contains(line); }

    // Share of ad requests filled: none, so no card covers a menu, unless a test of the ads asks.
    float adFillRate = 0;
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::Audio* audio = nullptr;
    platform::Input* input = nullptr;
    platform::UiSystem* ui = nullptr;
};
