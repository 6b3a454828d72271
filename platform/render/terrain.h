// Terrain data: a square grid of heights and the flat-shaded mesh made from it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace platform {

struct TerrainData {
    int resolution = 0;          // cells per side; (resolution+1)^2 samples
    Vec3 size;                   // extent in x and z; y scales a sample of 1
    std::vector<float> heights;  // row-major, rows along z, 0..1

    float sample(int ix, int iz) const;
    // Height in local units at local (x, z), bilinear, clamped to the edges.
    float heightAt(float x, float z) const;
};

// Rolling hills from a seed: smooth value noise in three octaves, 0..1.
TerrainData makeHills(int resolution, Vec3 size, std::uint32_t seed);
// Flat-shaded mesh, each triangle coloured between `low` and `high` by its mean height;
// indexed, each grid corner held twice so that each triangle ends on a vertex of its own with
// the face's normal and colour, in square chunks of kTerrainChunkCells cells a side.
std::shared_ptr<const MeshData> makeTerrainMesh(const TerrainData& data, Color low, Color high);
inline constexpr int kTerrainChunkCells = 12;

}  // namespace platform
