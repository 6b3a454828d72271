// Rays against a terrain's grid, walked cell by cell in the grid's own frame. The physics
// world casts rays at terrains this way instead of through Bullet: it stops at the first
// crossing, and it meets exactly the triangles Heightfield::heightAt describes.
#pragma once
#include <cstddef>
#include <optional>

#include "platform/core/math.h"

namespace platform::physics_detail {

// A grid of samples: resolution x resolution heights, row by row along z, `cell` apart.
struct TerrainGrid {
    const float* heights = nullptr;
    int resolution = 0;
    Vec2 cell;
    float lowest = 0, highest = 0;
    float at(int ix, int iz) const { return heights[static_cast<std::size_t>(iz) * resolution + ix]; }
};

struct TerrainCrossing {
    float fraction;  // along the segment, 0 at `from`
    Vec3 normal;     // of the triangle met, pointing up
};

// The first place where the segment from `from` to `to` (grid frame) meets the terrain, from either side.
std::optional<TerrainCrossing> raycastTerrain(const TerrainGrid& grid, Vec3 from, Vec3 to);

}  // namespace platform::physics_detail
