// The game's one random generator: seeded from the command line for repeatable runs,
// otherwise from the system.
#pragma once
#include <cstdint>
#include <random>

#include "platform/core/math.h"

namespace platform {

class Random {
public:
    Random();
    void seed(std::uint32_t seed) { gen_.seed(seed); }
    // Integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    // Float in [min, max] (either order).
    float range(float min, float max);
    // Float in [0, 1].
    float value() { return range(0.0f, 1.0f); }
    // Uniformly distributed rotation.
    Quat rotation();
    // Point inside the unit sphere.
    Vec3 insideUnitSphere();

private:
    std::mt19937 gen_;
};

}  // namespace platform
