/*
 * Turns real time into a position within one turn and colours each dot by how far the light has
 * moved past it.
 */
#include "game/menu/loading_dots.h"

#include <algorithm>
#include <cmath>

void LoadingDots::describe(platform::TypeBuilder<LoadingDots>& t) {
    t.field("dots", &LoadingDots::dots).field("period", &LoadingDots::period).field("lit", &LoadingDots::lit).field("dim", &LoadingDots::dim);
}

platform::Color LoadingDots::dotColour(int i, int count, double phase) const {
    // How far behind the light this dot is, in turns (0: lit now).
    double behind = phase - static_cast<double>(i) / count;
    // Wraps negatives into 0..1: with 4 dots and phase 0, dot 3 gets -0.75, which becomes 0.25, so
    // t is 0.5.
    behind -= std::floor(behind);
    float t = static_cast<float>(std::max(0.0, 1.0 - behind * 2));  // the light's tail: half a turn
    using platform::lerp;
    return {lerp(dim.r, lit.r, t), lerp(dim.g, lit.g, t), lerp(dim.b, lit.b, t), lerp(dim.a, lit.a, t)};
}

void LoadingDots::onFrame() {
    // Without dots or with no positive period there is no turn to compute, and the colours stay
    // untouched.
    if (dots.empty() || period <= 0) return;
    double phase = engine().time().unscaledTime / period;
    phase -= std::floor(phase);
    const int count = static_cast<int>(dots.size());
    for (int i = 0; i < count; ++i)
        if (dots[static_cast<std::size_t>(i)]) dots[static_cast<std::size_t>(i)]->color = dotColour(i, count, phase);
}
