/*
 * Draws integers, floats, rotations and points from one shared generator, so each draw shifts the
 * results that follow.
 */
#include "platform/core/random.h"

#include <cmath>

namespace platform {

Random::Random() : gen_(std::random_device{}()) {}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(gen_);
}

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    if (max == min) return min;
    // The distribution leaves out its upper bound, so the bound is one float above max to make max
    // reachable; a result rounded past it is clamped.
    float v = std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(gen_);
    return v > max ? max : v;
}

Quat Random::rotation() {
    // Shoemake's uniform quaternion.
    float u1 = value(), u2 = range(0.0f, 2 * kPi), u3 = range(0.0f, 2 * kPi);
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return Quat{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrLength() <= 1.0f) return p;
    }
}

}  // namespace platform
