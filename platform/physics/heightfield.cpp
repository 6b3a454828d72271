/*
 * Checks a terrain grid and answers height queries on it, either from stored samples or, when none
 * are stored, from waves computed on demand. Both the full grid dump and the interpolated lookup
 * go through sample(), so they agree at every grid point. The queries neither check the fields nor
 * cache anything; they rely on validate() having passed, since they divide by resolution - 1 and
 * index heights directly.
 */
#include "platform/physics/heightfield.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

namespace {

// A repeatable phase in [0, 2 pi) from the seed and a salt, so hills move with the seed.
float phase(int seed, std::uint32_t salt) {
    // Going through uint32 keeps negative seeds well defined; the salt gives each wave its own
    // phase for one seed.
    std::uint64_t z = static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) * 0x9E3779B97F4A7C15ull + salt;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z % 100000) / 100000.0f * 2 * kPi;
}

}  // namespace

void Heightfield::describe(StructBuilder<Heightfield>& s) {
    s.field("size", &Heightfield::size).field("resolution", &Heightfield::resolution);
    s.field("heights", &Heightfield::heights).field("baseHeight", &Heightfield::baseHeight);
    s.field("hillHeight", &Heightfield::hillHeight).field("hillSpacing", &Heightfield::hillSpacing);
    s.field("seed", &Heightfield::seed);
}

Status Heightfield::validate() const {
    // The negated test also rejects NaN, while infinity passes it and needs isfinite.
    if (!(size.x > 0 && size.y > 0) || !std::isfinite(size.x) || !std::isfinite(size.y))
        return fail("terrain size must be above 0 along x and z");
    if (resolution < 2) return fail("terrain resolution must be at least 2 (got " + std::to_string(resolution) + ")");
    // Widened before multiplying, so a large resolution cannot overflow int.
    std::size_t count = static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution);
    if (!heights.empty() && heights.size() != count)
        return fail("terrain needs " + std::to_string(count) + " heights for resolution " + std::to_string(resolution) +
                    " (got " + std::to_string(heights.size()) + ")");
    if (std::any_of(heights.begin(), heights.end(), [](float h) { return !std::isfinite(h); }))
        return fail("terrain heights must be finite numbers");
    // Spacing matters only when sample() will divide by it.
    if (heights.empty() && hillHeight != 0 && !(hillSpacing > 0)) return fail("terrain hillSpacing must be above 0");
    return {};
}

float Heightfield::sample(int ix, int iz) const {
    ix = std::clamp(ix, 0, resolution - 1);
    iz = std::clamp(iz, 0, resolution - 1);
    if (!heights.empty()) return heights[static_cast<std::size_t>(iz) * resolution + ix];
    if (hillHeight == 0) return baseHeight;
    float k = 2 * kPi / hillSpacing;
    float x = ix * cellSizeX(), z = iz * cellSizeZ();
    // Two crossed waves and a slanted one: in [-1, 1], without the look of a plain grid.
    float wave = 0.6f * std::sin(k * x + phase(seed, 1)) * std::cos(k * z + phase(seed, 2)) +
                 0.4f * std::sin(0.7f * k * (x + z) + phase(seed, 3));
    // Maps the wave from [-1, 1] to [0, 1]: base 2 and hill height 10 give 2 at -1, 7 at 0 and 12
    // at 1.
    return baseHeight + hillHeight * 0.5f * (1 + wave);
}

std::vector<float> Heightfield::samples() const {
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(resolution) * resolution);
    // Rows must stay the outer loop to match the iz * resolution + ix indexing in sample().
    for (int iz = 0; iz < resolution; ++iz)
        for (int ix = 0; ix < resolution; ++ix) out.push_back(sample(ix, iz));
    return out;
}

float Heightfield::heightAt(float x, float z) const {
    float gx = std::clamp(x / cellSizeX(), 0.0f, static_cast<float>(resolution - 1));
    float gz = std::clamp(z / cellSizeZ(), 0.0f, static_cast<float>(resolution - 1));
    // The far edge belongs to the last cell: with resolution 33, gx = 32 gives ix = 31 and u = 1,
    // so ix + 1 stays on the grid.
    int ix = std::min(static_cast<int>(gx), resolution - 2);
    int iz = std::min(static_cast<int>(gz), resolution - 2);
    float u = gx - ix, v = gz - iz;
    float h00 = sample(ix, iz), h10 = sample(ix + 1, iz), h01 = sample(ix, iz + 1), h11 = sample(ix + 1, iz + 1);
    // Both formulas give u * h10 + v * h01 where u + v = 1, so the ground has no step across the
    // diagonal.
    if (u + v <= 1) return h00 + u * (h10 - h00) + v * (h01 - h00);
    // Measured back from the far corner: u = v = 0.75 with h11 = 4 and the rest 0 gives 4 - 1 - 1
    // = 2.
    return h11 + (1 - u) * (h01 - h11) + (1 - v) * (h10 - h11);
}

}  // namespace platform
