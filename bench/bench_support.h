// What every benchmark engine shares: a silent log and a fixed device.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/core/core.h"

inline platform::EngineOptions quietEngine(std::optional<std::uint32_t> seed = std::nullopt) {
    platform::EngineOptions o;
    o.echoLog = false;
    o.seed = seed;
    o.device = platform::DeviceInfo{"bench", "English"};
    return o;
}
