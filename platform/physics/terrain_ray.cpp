#include "platform/physics/terrain_ray.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace platform::physics_detail {

namespace {

// Where the segment meets triangle (a, b, c), as a fraction of the segment (both faces count).
std::optional<float> crossTriangle(Vec3 from, Vec3 along, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 e1 = b - a, e2 = c - a;
    Vec3 p = cross(along, e2);
    float det = dot(e1, p);
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    float inv = 1 / det;
    Vec3 s = from - a;
    float u = dot(s, p) * inv;
    if (u < 0 || u > 1) return std::nullopt;
    Vec3 q = cross(s, e1);
    float v = dot(along, q) * inv;
    if (v < 0 || u + v > 1) return std::nullopt;
    float t = dot(e2, q) * inv;
    if (t < 0 || t > 1) return std::nullopt;
    return t;
}

Vec3 upNormal(Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = cross(c - a, b - a).normalized();
    return n.y < 0 ? -n : n;
}

// The two triangles of cell (ix, iz), split from its (x0, z1) corner to its (x1, z0) corner.
std::optional<TerrainCrossing> crossCell(const TerrainGrid& g, int ix, int iz, Vec3 from, Vec3 along) {
    float x0 = ix * g.cell.x, x1 = x0 + g.cell.x, z0 = iz * g.cell.y, z1 = z0 + g.cell.y;
    Vec3 v00{x0, g.at(ix, iz), z0}, v10{x1, g.at(ix + 1, iz), z0};
    Vec3 v01{x0, g.at(ix, iz + 1), z1}, v11{x1, g.at(ix + 1, iz + 1), z1};
    std::optional<TerrainCrossing> best;
    for (auto [a, b, c] : {std::tuple{v00, v10, v01}, std::tuple{v10, v11, v01}}) {
        auto t = crossTriangle(from, along, a, b, c);
        if (t && (!best || *t < best->fraction)) best = TerrainCrossing{*t, upNormal(a, b, c)};
    }
    return best;
}

// Cuts [t0, t1] of the segment to the slab lo <= from + t along <= hi of one axis.
bool clipAxis(float from, float along, float lo, float hi, float& t0, float& t1) {
    if (std::fabs(along) < 1e-12f) return from >= lo && from <= hi;
    float a = (lo - from) / along, b = (hi - from) / along;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
}

// Walks the cells under the segment from t0 to t1 in order (a 2D grid traversal).
class CellWalk {
public:
    CellWalk(const TerrainGrid& g, Vec3 from, Vec3 along, float t0) : g_(g) {
        float gx = (from.x + along.x * t0) / g.cell.x, gz = (from.z + along.z * t0) / g.cell.y;
        ix_ = std::clamp(static_cast<int>(std::floor(gx)), 0, g.resolution - 2);
        iz_ = std::clamp(static_cast<int>(std::floor(gz)), 0, g.resolution - 2);
        axis(along.x, from.x, g.cell.x, ix_, stepX_, nextX_, deltaX_);
        axis(along.z, from.z, g.cell.y, iz_, stepZ_, nextZ_, deltaZ_);
    }
    int x() const { return ix_; }
    int z() const { return iz_; }
    // The fraction at which the walk leaves the current cell.
    float exit() const { return std::min(nextX_, nextZ_); }
    // Moves to the next cell; false once it leaves the grid.
    bool advance() {
        if (nextX_ < nextZ_) {
            ix_ += stepX_;
            nextX_ += deltaX_;
        } else {
            iz_ += stepZ_;
            nextZ_ += deltaZ_;
        }
        return ix_ >= 0 && iz_ >= 0 && ix_ <= g_.resolution - 2 && iz_ <= g_.resolution - 2;
    }

private:
    static void axis(float along, float from, float cell, int index, int& step, float& next, float& delta) {
        if (std::fabs(along) < 1e-12f) {
            step = 0;
            next = delta = std::numeric_limits<float>::infinity();
            return;
        }
        step = along > 0 ? 1 : -1;
        float boundary = (index + (along > 0 ? 1 : 0)) * cell;
        next = (boundary - from) / along;
        delta = cell / std::fabs(along);
    }
    const TerrainGrid& g_;
    int ix_, iz_, stepX_, stepZ_;
    float nextX_, nextZ_, deltaX_, deltaZ_;
};

}  // namespace

std::optional<TerrainCrossing> raycastTerrain(const TerrainGrid& g, Vec3 from, Vec3 to) {
    Vec3 along = to - from;
    float t0 = 0, t1 = 1;
    float width = (g.resolution - 1) * g.cell.x, depth = (g.resolution - 1) * g.cell.y;
    if (!clipAxis(from.x, along.x, 0, width, t0, t1) || !clipAxis(from.z, along.z, 0, depth, t0, t1) ||
        !clipAxis(from.y, along.y, g.lowest, g.highest, t0, t1))
        return std::nullopt;
    CellWalk walk(g, from, along, t0);
    float enter = t0;
    do {
        float leave = std::min(walk.exit(), t1);
        float yIn = from.y + along.y * enter, yOut = from.y + along.y * leave;
        int ix = walk.x(), iz = walk.z();
        float top = std::max({g.at(ix, iz), g.at(ix + 1, iz), g.at(ix, iz + 1), g.at(ix + 1, iz + 1)});
        float bottom = std::min({g.at(ix, iz), g.at(ix + 1, iz), g.at(ix, iz + 1), g.at(ix + 1, iz + 1)});
        bool apart = std::min(yIn, yOut) > top || std::max(yIn, yOut) < bottom;
        if (!apart)
            if (auto hit = crossCell(g, ix, iz, from, along)) return hit;
        enter = leave;
    } while (enter < t1 && walk.advance());
    return std::nullopt;
}

}  // namespace platform::physics_detail
