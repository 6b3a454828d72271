// A headless engine with input, silent audio and the renderer, holding a copy of the real
// player rig with one rifle model shown and the hunt counters of a fresh hunt.
#pragma once
#include <gtest/gtest.h>

#include "game/hunt/game.h"
#include "game/weapon/weapon.h"
#include "platform/audio/audio.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "support/test_engine.h"

// Stands in for the hunt controller: counts the "pause" messages it is sent.
class PauseProbe : public platform::Component {
public:
    int pauses = 0;
    static void describe(platform::TypeBuilder<PauseProbe>& t) { t.message("pause", &PauseProbe::pause); }
    void pause() { ++pauses; }
};

class RigTest : public ::testing::Test {
protected:
    // Weapon 0 at level 0: zoom figure 10, cool-down 0.8 s.
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.audio = o.renderer = true;
        engine = testing_support::makeEngine(o);
        HuntCounters& hunt = Game::counters(*engine);
        hunt.damage = 100;
        hunt.zoom = 20;
        hunt.ammo = 15;
        hunt.game_state = Game::kPlaying;
        hunt.cooldowntime = 0.8f;
        input = engine->findSystem<platform::Input>();
        engine->registry().add<PauseProbe>("PauseProbe");
        player = engine->instantiate(platform::TemplateRef{"Player/Rig"});
        ASSERT_NE(player, nullptr);
        find("Rifle/Models/Gun0")->setActive(true);
        gun = find("Rifle")->getComponent<Gun>();
        look = player->getComponent<MouseLooking>();
        camera = find("Rifle/Maincam")->getComponent<platform::Camera>();
        sound = find("Rifle")->getComponent<platform::AudioSource>();
        frames(1);
    }
    platform::GameObject* find(const std::string& path) const { return &player->transform().find(path)->gameObject(); }
    void frames(int n) { engine->runFrames(n); }
    // Runs frames until the game clock has passed `seconds` more.
    void seconds(double s) { testing_support::runGameSeconds(*engine, s); }
    void pause() {
        Game::counters(*engine).game_state = Game::kPaused;
        engine->time().setTimeScale(0);
    }
    void resume() {
        Game::counters(*engine).game_state = Game::kPlaying;
        engine->time().setTimeScale(1);
    }
    int bullets() const { return testing_support::liveRootsNamed(*engine, "Bullet"); }
    platform::GuiOverlay& gui() { return *engine->findSystem<platform::GuiOverlay>(); }

    std::unique_ptr<platform::Engine> engine;
    platform::Input* input = nullptr;
    platform::GameObject* player = nullptr;
    Gun* gun = nullptr;
    MouseLooking* look = nullptr;
    platform::Camera* camera = nullptr;
    platform::AudioSource* sound = nullptr;
};
