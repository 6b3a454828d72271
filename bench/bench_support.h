// What every benchmark engine shares: a silent log and a fixed device.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/core/core.h"
#include "platform/systems/systems.h"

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
