/*
 * Makes, samples and meshes a square grid of heights, stored so that corner (ix, iz) is entry iz *
 * (resolution + 1) + ix. makeHills fills such a grid from a seed, and heightAt reads it between
 * samples. makeTerrainMesh works in a fixed order: all vertex positions first, then the cells
 * chunk by chunk, because a cell's normals and colours are worked out from positions already in
 * place. Each chunk is closed before the next begins, since its index range runs to the current
 * end of the list.
 */
#include "platform/render/terrain.h"

#include <cmath>
#include <random>

namespace platform {

// Indices past the border read the nearest edge sample, and a height list that is too short reads
// as 0 where entries are missing.
float TerrainData::sample(int ix, int iz) const {
    int n = resolution + 1;
    ix = std::clamp(ix, 0, resolution), iz = std::clamp(iz, 0, resolution);
    std::size_t i = static_cast<std::size_t>(iz) * n + ix;
    return i < heights.size() ? heights[i] : 0.0f;
}

// Blends all four corners of a cell, while the mesh draws two flat triangles, so the two can
// differ inside a cell. With corner (ix + 1, iz + 1) at 1 and the others at 0, the middle gives
// 0.25 here but lies at 0.5 on the drawn diagonal.
float TerrainData::heightAt(float x, float z) const {
    if (resolution <= 0 || size.x <= 0 || size.z <= 0) return 0;
    float fx = std::clamp(x / size.x, 0.0f, 1.0f) * resolution, fz = std::clamp(z / size.z, 0.0f, 1.0f) * resolution;
    // Keeps the far edge in the last cell: at x = size.x with resolution 64, fx is 64, ix becomes
    // 63 and tx is 1, which lands on sample 64.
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
        // Smoothstep flattens the slope to zero at lattice points, so neighbouring lattice cells
        // join without a crease; 0.25 becomes about 0.156.
        tx = tx * tx * (3 - 2 * tx), tz = tz * tz * (3 - 2 * tz);
        // The second modulo brings negative indices into range: -1 gives 8. Wrapping is needed, as
        // the finest octave reaches about 21.3, and 21 wraps to 3.
        auto at = [&](int i, int k) { return lattice[((i % kLattice) + kLattice) % kLattice][((k % kLattice) + kLattice) % kLattice]; };
        return lerp(lerp(at(x0, z0), at(x0 + 1, z0), tx), lerp(at(x0, z0 + 1), at(x0 + 1, z0 + 1), tx), tz);
    };
    d.heights.resize(static_cast<std::size_t>(n) * n);
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix) {
            // The grid spans 4 lattice cells at any resolution, so a higher one samples the same
            // hills more finely.
            float u = static_cast<float>(ix) / d.resolution * 4, v = static_cast<float>(iz) / d.resolution * 4;
            // The weights add up to 1, which keeps the sum within 0..1 like the lattice values.
            float h = 0.6f * noise(u, v) + 0.3f * noise(u * 2 + 3.1f, v * 2 + 1.7f) + 0.1f * noise(u * 4 + 5.3f, v * 4 + 2.9f);
            d.heights[static_cast<std::size_t>(iz) * n + ix] = h;
        }
    return d;
}

namespace {

// Each grid corner twice: its first copy ends the cell whose far corner it is on the first of
// the cell's triangles, its second the cell before it in x on the second.
std::uint32_t cornerIndex(const TerrainData& d, int ix, int iz, int copy) {
    // With resolution 2, copy 1 of corner (1, 2) is (2 * 3 + 1) * 2 + 1 = 15, out of 18 vertices.
    return (static_cast<std::uint32_t>(iz) * static_cast<std::uint32_t>(d.resolution + 1) + static_cast<std::uint32_t>(ix)) * 2 +
           static_cast<std::uint32_t>(copy);
}

// Normal and colour are written only to a triangle's last vertex, so flat shading has to take them
// from there. Reordering the corners would let triangles overwrite each other's face.
void addTerrainCell(MeshData& m, const TerrainData& d, int ix, int iz, Color low, Color high) {
    auto at = [&](int x, int z, int copy) -> MeshVertex& { return m.vertices[cornerIndex(d, x, z, copy)]; };
    // The cell's two triangles (a, e, c) and (a, c, b), each ending on a corner copy of its own.
    const int tris[2][3][3] = {{{ix, iz, 0}, {ix, iz + 1, 0}, {ix + 1, iz + 1, 0}}, {{ix, iz, 0}, {ix + 1, iz + 1, 0}, {ix + 1, iz, 1}}};
    for (const auto& tri : tris) {
        Vec3 a = at(tri[0][0], tri[0][1], 0).position, b = at(tri[1][0], tri[1][1], 0).position;
        MeshVertex& last = at(tri[2][0], tri[2][1], tri[2][2]);
        Vec3 n = cross(b - a, last.position - a).normalized();
        if (n.y < 0) n = -n;
        // Mean corner height as a share of size.y: heights 4, 6 and 8 with size.y 20 give 18 / 60
        // = 0.3. The floor avoids dividing by zero on a flat terrain, which gets the low colour.
        float t = clamp01((a.y + b.y + last.position.y) / (3.0f * std::max(1e-6f, d.size.y)));
        last.normal = n;
        last.color = {lerp(low.r, high.r, t), lerp(low.g, high.g, t), lerp(low.b, high.b, t), 1};
        for (const auto& corner : tri) m.indices.push_back(cornerIndex(d, corner[0], corner[1], corner[2]));
    }
}

// The chunk's sphere round the corners its indices name.
void closeChunk(MeshData& m, MeshChunk& chunk) {
    // Needs at least one index added since firstIndex, as the next line reads it.
    chunk.indexCount = static_cast<std::uint32_t>(m.indices.size()) - chunk.firstIndex;
    Vec3 lo = m.vertices[m.indices[chunk.firstIndex]].position, hi = lo;
    for (std::uint32_t k = chunk.firstIndex; k < chunk.firstIndex + chunk.indexCount; ++k) {
        Vec3 p = m.vertices[m.indices[k]].position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    chunk.centre = (lo + hi) * 0.5f;
    // Half the box's diagonal, so the sphere holds every corner though it may not be the tightest:
    // a 6 by 0 by 8 box gives 5.
    chunk.radius = (hi - lo).length() * 0.5f;
    m.chunks.push_back(chunk);
}

}  // namespace

std::shared_ptr<const MeshData> makeTerrainMesh(const TerrainData& d, Color low, Color high) {
    auto m = std::make_shared<MeshData>();
    // An empty mesh, not null.
    if (d.resolution <= 0) return m;
    float cx = d.size.x / d.resolution, cz = d.size.z / d.resolution;
    m->vertices.resize(static_cast<std::size_t>(d.resolution + 1) * (d.resolution + 1) * 2);
    for (int iz = 0; iz <= d.resolution; ++iz)
        for (int ix = 0; ix <= d.resolution; ++ix)
            for (int copy = 0; copy < 2; ++copy) {
                Vec3 p{ix * cx, d.sample(ix, iz) * d.size.y, iz * cz};
                // Up and white are starting values; vertices that no triangle ends on, such as
                // those at ix 0, keep them.
                m->vertices[cornerIndex(d, ix, iz, copy)] = {p, {0, 1, 0}, {p.x / d.size.x, p.z / d.size.z}, Color::white()};
            }
    m->indices.reserve(static_cast<std::size_t>(d.resolution) * d.resolution * 6);
    // The last chunk in a row may be smaller: resolution 64 gives 6 chunks a side, the last 4
    // cells wide.
    for (int z0 = 0; z0 < d.resolution; z0 += kTerrainChunkCells)
        for (int x0 = 0; x0 < d.resolution; x0 += kTerrainChunkCells) {
            MeshChunk chunk{static_cast<std::uint32_t>(m->indices.size())};
            for (int iz = z0; iz < std::min(d.resolution, z0 + kTerrainChunkCells); ++iz)
                for (int ix = x0; ix < std::min(d.resolution, x0 + kTerrainChunkCells); ++ix) addTerrainCell(*m, d, ix, iz, low, high);
            closeChunk(*m, chunk);
        }
    m->updateBounds();
    return m;
}

}  // namespace platform
