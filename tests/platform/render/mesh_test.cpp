// Meshes made in code and from data: closed shapes face outward (or they would light from
// inside), bad triangle data is refused with where it went wrong, terrains answer heights.
#include <gtest/gtest.h>

#include "platform/render/render.h"

using namespace platform;

namespace {

// The outward test works because the closed shapes surround the origin: a triangle's centre then
// points away from the inside, and its normal must agree. Plane and quad pass through the origin,
// where that product is zero, so they are exempt and have their normals checked by value at the
// end.
TEST(Mesh, PrimitivesAreTrianglesWithOutwardUnitNormals) {
    struct Case { MeshKind kind; Vec3 min, max; bool closed; };
    const Case cases[] = {
        {MeshKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {MeshKind::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {MeshKind::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {MeshKind::Cone, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {MeshKind::Plane, {-5, 0, -5}, {5, 0, 5}, false},
        {MeshKind::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        auto m = makePrimitive(c.kind);
        ASSERT_FALSE(m->vertices.empty());
        // Vertices are stored as a plain triangle list without an index buffer, so each three in a
        // row form one triangle.
        ASSERT_EQ(m->vertices.size() % 3, 0u);
        constexpr float tol = 1e-3f;
        EXPECT_NEAR(m->boundsMin.x, c.min.x, tol);
        EXPECT_NEAR(m->boundsMin.y, c.min.y, tol);
        EXPECT_NEAR(m->boundsMax.x, c.max.x, tol);
        EXPECT_NEAR(m->boundsMax.y, c.max.y, tol);
        EXPECT_NEAR(m->boundsMax.z, c.max.z, tol);
        for (std::size_t i = 0; i < m->vertices.size(); i += 3) {
            Vec3 n = m->vertices[i].normal;
            ASSERT_NEAR(n.length(), 1, 1e-3f);
            Vec3 mid = (m->vertices[i].position + m->vertices[i + 1].position + m->vertices[i + 2].position) / 3.0f;
            if (c.closed) {
                EXPECT_GT(dot(n, mid), 0) << "triangle " << i / 3;
            }
        }
    }
    EXPECT_EQ(makePrimitive(MeshKind::Plane)->vertices[0].normal, (Vec3{0, 1, 0}));
    EXPECT_EQ(makePrimitive(MeshKind::Quad)->vertices[0].normal, (Vec3{0, 0, -1}));  // faces a camera looking +z
}

TEST(Mesh, TriangleMeshesFromDataFaceTheirClockwiseSide) {
    // Seen by a viewer looking along +z with x to the right and y up, these corners run clockwise.
    // The cross product of the edges (0,1,0) and (1,0,0) is (0,0,-1), which points back at that
    // viewer.
    auto m = makeTriangleMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
    ASSERT_TRUE(m.ok()) << m.error();
    EXPECT_EQ((*m)->vertices[0].normal, (Vec3{0, 0, -1}));
    struct Case { std::vector<int> tris; const char* says; };
    // The index count must be a multiple of three above zero, and each index must name one of the
    // three vertices, so 0 to 2. The message gives the bad value and then its position in the
    // list.
    const Case bad[] = {{{}, "0 indices"}, {{0, 1}, "2 indices"}, {{0, 1, 3}, "index 3 at 2"}, {{-1, 0, 1}, "index -1 at 0"}};
    for (const auto& c : bad) {
        auto r = makeTriangleMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, c.tris);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().find(c.says), std::string::npos) << r.error();
    }
    EXPECT_EQ(meshKindFromName("cone").value(), MeshKind::Cone);
    // Names are matched by case: "cone" is known, "Box" is not.
    EXPECT_FALSE(meshKindFromName("Box").ok());
}

TEST(Terrain, HeightsAreBilinearAndClampedAtTheEdges) {
    TerrainData d{1, {10, 4, 10}, {0, 1, 0, 0.5f}};  // corners (0,0) (10,0) (0,10) (10,10)
    struct Case { float x, z, h; };
    for (Case c : {Case{0, 0, 0}, Case{10, 0, 4}, Case{5, 0, 2}, Case{0, 10, 0}, Case{10, 10, 2}, Case{5, 5, 1.5f},
                   Case{-3, 0, 0}, Case{30, 0, 4}}) {
        EXPECT_NEAR(d.heightAt(c.x, c.z), c.h, 1e-4f) << c.x << "," << c.z;
    }
    auto mesh = makeTerrainMesh(d, Color::black(), Color::white());
    ASSERT_EQ(mesh->indices.size(), 6u);
    // A triangle's face values are those of its last vertex.
    const MeshVertex& first = mesh->vertices[mesh->indices[2]];
    const MeshVertex& second = mesh->vertices[mesh->indices[5]];
    EXPECT_GT(first.normal.y, 0);
    EXPECT_GT(second.normal.y, 0);
    EXPECT_LT(first.color.r, second.color.r);  // the triangle with the high corner is lighter
}

// Flat shading from shared corners holds only if no two triangles end on one vertex and each
// ends on one carrying its own face; the chunks a view may leave out must hold every triangle
// once, inside their spheres.
TEST(Terrain, EachTriangleEndsOnItsOwnFaceAndTheChunksHoldThemAll) {
    TerrainData d = makeHills(30, {300, 20, 300}, 3);  // chunks of 12, 12 and 6 cells a side
    auto mesh = makeTerrainMesh(d, Color::black(), Color::white());
    ASSERT_EQ(mesh->indices.size(), 30u * 30u * 6u);
    std::vector<bool> ends(mesh->vertices.size(), false);
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        Vec3 a = mesh->vertices[mesh->indices[t]].position, b = mesh->vertices[mesh->indices[t + 1]].position;
        std::uint32_t lastIndex = mesh->indices[t + 2];
        const MeshVertex& last = mesh->vertices[lastIndex];
        ASSERT_FALSE(ends[lastIndex]) << "two triangles end on vertex " << lastIndex;
        ends[lastIndex] = true;
        Vec3 face = cross(b - a, last.position - a).normalized();
        if (face.y < 0) face = -face;
        EXPECT_NEAR(dot(face, last.normal), 1, 1e-4f) << t / 3;
        for (std::size_t k = 0; k < 3; ++k) {
            Vec3 p = mesh->vertices[mesh->indices[t + k]].position;
            EXPECT_NEAR(p.y, d.heightAt(p.x, p.z), 1e-3f);  // on the surface the collider uses
        }
    }
    ASSERT_EQ(mesh->chunks.size(), 9u);
    std::uint32_t next = 0;
    for (const MeshChunk& c : mesh->chunks) {
        EXPECT_EQ(c.firstIndex, next);
        next += c.indexCount;
        for (std::uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k)
            EXPECT_LE((mesh->vertices[mesh->indices[k]].position - c.centre).length(), c.radius + 1e-3f);
    }
    EXPECT_EQ(next, mesh->indices.size());
}

TEST(Terrain, HillsAreRepeatableAndStayInRange) {
    // The last argument decides the shape: equal values must repeat it exactly, and another must
    // change it.
    TerrainData a = makeHills(16, {100, 10, 100}, 7), b = makeHills(16, {100, 10, 100}, 7), c = makeHills(16, {100, 10, 100}, 8);
    EXPECT_EQ(a.heights, b.heights);
    EXPECT_NE(a.heights, c.heights);
    // 16 cells to a side need 17 samples, since both edges have one.
    ASSERT_EQ(a.heights.size(), 17u * 17u);
    for (float h : a.heights) { EXPECT_GE(h, 0); EXPECT_LE(h, 1); }
}

}  // namespace
