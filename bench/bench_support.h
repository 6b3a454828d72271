// What every benchmark engine shares: a silent log and a fixed device.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "game/component_table.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/systems/systems.h"
#include "platform/window/window.h"

inline platform::EngineOptions quietEngine(std::optional<std::uint32_t> seed = std::nullopt) {
    platform::EngineOptions o;
    o.echoLog = false;
    o.seed = seed;
    o.device = platform::DeviceInfo{"bench", "English"};
    return o;
}

// The systems a benchmark measures, installed as the game installs them (platform/systems):
// headless, only those it names.
struct BenchSystems {
    bool input = false, physics = false, audio = false, renderer = false, ui = false, gui = false, bridge = false;
    bool net = false;  // the network, whose downloads reach only this machine
};
inline void installBenchSystems(platform::Engine& engine, BenchSystems s) {
    platform::SystemChoice c;
    c.input = s.input, c.physics = s.physics, c.audio = s.audio, c.renderer = s.renderer;
    c.ui = s.ui, c.gui = s.gui, c.bridge = s.bridge;
    c.net = s.net;
    c.http.onlyLoopback = true;
    (void)platform::installSystems(engine, std::move(c));
}

// A flat terrain collider with its corner at `corner`, `size` metres across (x, z).
inline void addFlatGround(platform::Engine& engine, platform::Vec3 corner, platform::Vec2 size, int resolution) {
    platform::GameObject* ground = engine.createObject("Ground");
    ground->transform().setPosition(corner);
    platform::Heightfield h;
    h.size = size;
    h.resolution = resolution;
    ground->addComponent<platform::TerrainCollider>()->setHeightfield(h);
}

// A bullet from the firing position (1.6 m up at the origin) toward a point drawn, on the
// engine's seeded generator, from the box `low`..`high`.
inline platform::GameObject* fireFromTheStand(platform::Engine& engine, platform::Vec3 low, platform::Vec3 high) {
    platform::Random& r = engine.random();
    float x = r.range(low.x, high.x), y = r.range(low.y, high.y), z = r.range(low.z, high.z);
    platform::Vec3 from{0, 1.6f, 0};
    return engine.instantiate(platform::TemplateRef{"Weapon/Bullet"}, from, platform::Quat::lookRotation(platform::Vec3{x, y, z} - from));
}

// The program's engine (as app/run.cpp builds it) on a fresh store in `dataDir`, headless or
// with its window; null when the store or a system cannot be had.
inline std::unique_ptr<platform::Engine> programEngine(const std::filesystem::path& dataDir, bool headless,
                                                       std::optional<std::uint32_t> seed = std::nullopt) {
    platform::EngineOptions o;
    o.headless = headless;
    o.echoLog = false;
    o.seed = seed;
    auto store = platform::PreferenceStore::open(dataDir);
    if (!store) return nullptr;
    auto engine = std::make_unique<platform::Engine>(o);
    engine->setPrefs(std::move(*store));
    registerComponents(engine->registry());
    platform::SystemChoice choice;
    choice.headless = headless;
    if (!headless) choice.window = platform::WindowOptions{};
    choice.http.onlyLoopback = true;
    if (!platform::installSystems(*engine, std::move(choice))) return nullptr;
    return engine;
}
