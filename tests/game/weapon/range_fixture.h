// A small firing range for the shot's tests: the scope camera at the origin looking along +z,
// flat ground, the cinematic camera, a deer broadside at 60 m and a totem (head in front of
// body, no dead body) at 40 m; the engine also has input and a silent audio system.
#pragma once
#include <gtest/gtest.h>

#include "game/hunt/game.h"
#include "game/quarry/quarry.h"
#include "game/weapon/weapon.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "support/test_engine.h"

class RangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.assetDir = testing_support::testData("game/weapon");
        o.audio = true;
        o.frameRate = frameRate;
        engine = testing_support::makeEngine(o);
        ASSERT_TRUE(engine->loadSceneNow("bullet_range").ok());
        Game::counters(*engine).damage = 100;
        Game::counters(*engine).killed_mon = 0;
        Game::counters(*engine).gold = 0;
        engine->runFrames(1);
    }
    platform::GameObject* find(const char* path) { return engine->world().find(path); }
    AS_ActionCamera& camera() { return *engine->world().findComponent<AS_ActionCamera>(); }
    // A copy of the bullet template at `from`, facing `at`.
    AS_Bullet& fire(platform::Vec3 from, platform::Vec3 at) {
        platform::GameObject* b = engine->instantiate(platform::TemplateRef{"Weapon/Bullet"}, from,
                                                      platform::Quat::lookRotation(at - from));
        return *b->getComponent<AS_Bullet>();
    }
    // Runs frames until `done` holds (at most `limit`); the frames it took.
    template <class F>
    int runUntil(F done, int limit = 600) {
        return testing_support::framesUntil(*engine, done, limit);
    }
    platform::Vec3 deerHead() { return find("Deer/Head")->transform().position(); }
    int frameRate = 60;  // headless frames a second; a fixture for other rates sets it before SetUp
    std::unique_ptr<platform::Engine> engine;
};
