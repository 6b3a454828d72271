/*
 * Terrain is kept as fractions of the full height on a square grid of (resolution + 1)² samples,
 * and size.y is applied just when a height is read out. makeHills fills such a grid, while
 * heightAt and makeTerrainMesh both read it through sample, which absorbs out-of-range indices.
 * The two agree at the grid corners but can differ slightly inside a cell, since one blends four
 * corners and the other cuts the cell into two flat triangles.
 */
#include "platform/render/terrain.h"

#include <cmath>
#include <random>

namespace platform {

float TerrainData::sample(int ix, int iz) const {
    int n = resolution + 1;
    // Indices past the edge repeat the edge sample; a grid whose heights are missing or too short
    // reads as 0.
    ix = std::clamp(ix, 0, resolution), iz = std::clamp(iz, 0, resolution);
    std::size_t i = static_cast<std::size_t>(iz) * n + ix;
    return i < heights.size() ? heights[i] : 0.0f;
}

float TerrainData::heightAt(float x, float z) const {
    if (resolution <= 0 || size.x <= 0 || size.z <= 0) return 0;
    float fx = std::clamp(x / size.x, 0.0f, 1.0f) * resolution, fz = std::clamp(z / size.z, 0.0f, 1.0f) * resolution;
    // The cell index stops one short of the last sample, so ix + 1 still exists at the far edge.
    // With resolution 4 and size.x 8, x = 8 gives fx = 4, ix = 3 and tx = 1, which is exactly
    // sample 4.
    int ix = std::min(static_cast<int>(fx), resolution - 1), iz = std::min(static_cast<int>(fz), resolution - 1);
    float tx = fx - ix, tz = fz - iz;
    float a = lerp(sample(ix, iz), sample(ix + 1, iz), tx), b = lerp(sample(ix, iz + 1), sample(ix + 1, iz + 1), tx);
    return lerp(a, b, tz) * size.y;
}

TerrainData makeHills(int resolution, Vec3 size, std::uint32_t seed) {
    TerrainData d{std::max(1, resolution), size, {}};
    int n = d.resolution + 1;
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> dist(0.0f, 1.0f);
    constexpr int kLattice = 9;
    float lattice[kLattice][kLattice];
    for (auto& row : lattice)
        for (float& v : row) v = dist(gen);
    auto noise = [&](float x, float z) {  // smooth value noise over a wrapping lattice
        int x0 = static_cast<int>(std::floor(x)), z0 = static_cast<int>(std::floor(z));
        float tx = x - x0, tz = z - z0;
        // This easing has zero slope at 0 and 1, so neighbouring lattice cells meet without a
        // crease.
        tx = tx * tx * (3 - 2 * tx), tz = tz * tz * (3 - 2 * tz);
        auto at = [&](int i, int k) { return lattice[((i % kLattice) + kLattice) % kLattice][((k % kLattice) + kLattice) % kLattice]; };
        return lerp(lerp(at(x0, z0), at(x0 + 1, z0), tx), lerp(at(x0, z0 + 1), at(x0 + 1, z0 + 1), tx), tz);
    };
    d.heights.resize(static_cast<std::size_t>(n) * n);
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix) {
            float u = static_cast<float>(ix) / d.resolution * 4, v = static_cast<float>(iz) / d.resolution * 4;
            // The weights add up to 1, so h stays within 0..1. The finest octave reaches u * 4 +
            // 5.3 = 21.3, beyond the 9 lattice points, which is why the lookup wraps.
            float h = 0.6f * noise(u, v) + 0.3f * noise(u * 2 + 3.1f, v * 2 + 1.7f) + 0.1f * noise(u * 4 + 5.3f, v * 4 + 2.9f);
            d.heights[static_cast<std::size_t>(iz) * n + ix] = h;
        }
    return d;
}

std::shared_ptr<const MeshData> makeTerrainMesh(const TerrainData& d, Color low, Color high) {
    auto m = std::make_shared<MeshData>();
    if (d.resolution <= 0) return m;
    float cx = d.size.x / d.resolution, cz = d.size.z / d.resolution;
    auto corner = [&](int ix, int iz) { return Vec3{ix * cx, d.sample(ix, iz) * d.size.y, iz * cz}; };
    auto tri = [&](Vec3 a, Vec3 b, Vec3 c) {
        Vec3 n = cross(b - a, c - a).normalized();
        // Only the normal is turned upward; the winding of the vertices stays as passed in.
        if (n.y < 0) n = -n;
        // The mean height as a fraction of size.y: corners at 2, 4 and 6 with size.y 8 give 12 /
        // 24 = 0.5. The lower bound avoids dividing by zero on flat terrain.
        float t = clamp01((a.y + b.y + c.y) / (3.0f * std::max(1e-6f, d.size.y)));
        Color col{lerp(low.r, high.r, t), lerp(low.g, high.g, t), lerp(low.b, high.b, t), 1};
        for (Vec3 p : {a, b, c}) m->vertices.push_back({p, n, {p.x / d.size.x, p.z / d.size.z}, col});
    };
    // Two triangles per cell, three vertices each; none are shared, because each triangle has its
    // own normal and colour.
    m->vertices.reserve(static_cast<std::size_t>(d.resolution) * d.resolution * 6);
    for (int iz = 0; iz < d.resolution; ++iz)
        for (int ix = 0; ix < d.resolution; ++ix) {
            Vec3 a = corner(ix, iz), b = corner(ix + 1, iz), c = corner(ix + 1, iz + 1), e = corner(ix, iz + 1);
            tri(a, e, c);
            tri(a, c, b);
        }
    m->updateBounds();
    return m;
}

}  // namespace platform
