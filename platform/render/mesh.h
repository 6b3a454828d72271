// Meshes: triangle lists with one normal per face (the flat-shaded low-poly look that still
// reads at a distance through a scope). Primitives are made in code; triangle meshes and
// terrains are made from scene data.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/result.h"

namespace platform {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Color color;  // per-vertex tint (terrain height colours); white elsewhere
};

// A part of an indexed mesh that can be drawn or left out on its own: a run of its index
// triples and the sphere (in the mesh's own space) holding their corners.
struct MeshChunk {
    std::uint32_t firstIndex = 0, indexCount = 0;
    Vec3 centre;
    float radius = 0;
};

struct MeshData {
    MeshData();
    std::vector<MeshVertex> vertices;  // three per triangle, unless `indices` says otherwise
    // Index triples into `vertices` (empty: the vertices are the triangles, three each, in order).
    // An indexed mesh shares its corners; each triangle's face values (normal, colour) are those of
    // its last vertex, which no other triangle ends on.
    std::vector<std::uint32_t> indices;
    // Runs of `indices`, in order and covering them all, for a mesh large enough that a view
    // takes only some of it (a terrain); empty: it is drawn whole.
    std::vector<MeshChunk> chunks;
    Vec3 boundsMin, boundsMax;
    // Distinguishes meshes for GPU caches that outlive them.
    std::uint64_t serial;
    // Recomputes the bounds from the vertices.
    void updateBounds();
    Vec3 centre() const { return (boundsMin + boundsMax) * 0.5f; }
};

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad, Triangles };

// "box", "sphere", "capsule", "cylinder", "cone", "plane", "quad", "triangles"; error for any other.
Result<MeshKind> meshKindFromName(const std::string& name);

// A unit primitive centred on the origin: box 1x1x1, sphere diameter 1, capsule 1 wide and
// 2 tall, cylinder and cone 1 wide and 2 tall, plane 10x10 facing up, quad 1x1 facing -z.
std::shared_ptr<const MeshData> makePrimitive(MeshKind kind);

// A mesh from corner points and index triples (clockwise seen from the front); fails on a
// count that is not a multiple of three or an index out of range.
Result<std::shared_ptr<const MeshData>> makeTriangleMesh(const std::vector<Vec3>& points, const std::vector<int>& triangles);

}  // namespace platform
