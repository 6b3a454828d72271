// The shape of a terrain as plain data, shared by the terrain collider and whatever draws
// the terrain, so both see the same ground. The grid lies in the terrain object's x-z plane
// with its first sample at the object's origin; each grid cell is split into two triangles
// along the diagonal from its (x0, z1) corner to its (x1, z0) corner, the way the collision
// world splits it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/field_codec.h"
#include "platform/core/math.h"
#include "platform/core/result.h"

namespace platform {

struct Heightfield {
    Vec2 size{100, 100};         // extent along x and along z, in world units
    int resolution = 33;         // samples per side, at least 2
    std::vector<float> heights;  // resolution x resolution samples, row by row along z, each row along x;
                                 // empty: the rolling hills described below
    float baseHeight = 0;        // lowest height of the hills
    float hillHeight = 0;        // rise of the hills above baseHeight (0: flat ground)
    float hillSpacing = 50;      // distance between neighbouring hill tops
    int seed = 0;                // varies where the hills lie

    static void describe(StructBuilder<Heightfield>& s);

    // Fails, saying why, when the grid cannot make a terrain.
    Status validate() const;
    // Sample at grid column ix (along x) and row iz (along z); indices are clamped to the grid.
    float sample(int ix, int iz) const;
    // Every sample, in the order of `heights`.
    std::vector<float> samples() const;
    // Ground height at local (x, z) on the triangles of the grid; points outside take the nearest edge.
    float heightAt(float x, float z) const;
    // Distance between two neighbouring samples along x and along z.
    float cellSizeX() const { return size.x / static_cast<float>(resolution - 1); }
    float cellSizeZ() const { return size.y / static_cast<float>(resolution - 1); }
};

}  // namespace platform
