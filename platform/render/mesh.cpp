/*
 * Builds flat-shaded triangle lists, either from a primitive kind or from points and index
 * triples. Every shape ends up in addTriangle, which writes three vertices of its own per
 * triangle, so neighbours share no normals. Primitives pass a reference point behind the surface
 * to settle which way normals face, while triangle meshes rely on the winding of their indices.
 * Both public makers compute the bounds last, once all vertices are in, and hand the mesh out as
 * const.
 */
#include "platform/render/mesh.h"

#include <atomic>
#include <cmath>
#include <functional>

namespace platform {

namespace {

std::uint64_t nextMeshSerial() {
    static std::atomic<std::uint64_t> counter{0};  // identity only
    return ++counter;
}

// Adds one triangle with its face normal; `outward` flips the normal to point away from it.
void addTriangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc, const Vec3* outward = nullptr) {
    Vec3 n = cross(b - a, c - a).normalized();
    // Compares the normal with the direction from the reference point to the triangle's centroid.
    // A flip changes the normal alone; the vertices keep the order they were passed in.
    if (outward && dot(n, (a + b + c) / 3.0f - *outward) < 0) n = -n;
    m.vertices.push_back({a, n, ua, Color::white()});
    m.vertices.push_back({b, n, ub, Color::white()});
    m.vertices.push_back({c, n, uc, Color::white()});
}

// A grid quad (two triangles) with corners in order around the face.
void addQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud, const Vec3* outward) {
    addTriangle(m, a, b, c, ua, ub, uc, outward);
    addTriangle(m, a, c, d, ua, uc, ud, outward);
}

// A surface of revolution about y: radius(t) and height(t) for t from 0 (bottom) to 1 (top).
void addLathe(MeshData& m, int segments, int rings, const std::function<Vec2(float)>& profile) {
    // The reference point is the origin, so a profile has to wrap around it for the normals to
    // come out pointing outward.
    Vec3 centre{};
    for (int r = 0; r < rings; ++r) {
        float t0 = static_cast<float>(r) / rings, t1 = static_cast<float>(r + 1) / rings;
        Vec2 p0 = profile(t0), p1 = profile(t1);
        for (int s = 0; s < segments; ++s) {
            float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
            auto at = [](Vec2 p, float a) { return Vec3{p.x * std::cos(a), p.y, p.x * std::sin(a)}; };
            Vec2 u0{static_cast<float>(s) / segments, t0}, u1{static_cast<float>(s + 1) / segments, t1};
            Vec3 a = at(p0, a0), b = at(p0, a1), c = at(p1, a1), d = at(p1, a0);
            // Where the radius shrinks to nothing, two corners of the quad coincide and one of its
            // triangles has no area, so it is left out. A cone's side thus gets one triangle per
            // segment, and the 12 by 8 sphere gets 12 * (16 - 2) = 168.
            if (p0.x > 1e-6f) addTriangle(m, a, b, c, u0, {u1.x, u0.y}, u1, &centre);
            if (p1.x > 1e-6f) addTriangle(m, a, c, d, u0, u1, {u0.x, u1.y}, &centre);
        }
    }
}

void addDisc(MeshData& m, int segments, float y, float radius, float facing) {
    // The reference point lies one `facing` behind the disc: for y = 1 and facing 1 it is at
    // height 0, which turns the normals up; facing -1 at y = -1 turns them down.
    Vec3 below{0, y - facing, 0};
    for (int s = 0; s < segments; ++s) {
        float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
        Vec3 a{radius * std::cos(a0), y, radius * std::sin(a0)}, b{radius * std::cos(a1), y, radius * std::sin(a1)};
        addTriangle(m, {0, y, 0}, a, b, {0.5f, 0.5f}, {0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0)},
                    {0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1)}, &below);
    }
}

void makeBox(MeshData& m) {
    Vec3 centre{};
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f}) {
            auto corner = [&](float u, float v) {
                float p[3];
                // The other two axes follow in cyclic order: for axis 1 (y), u runs along z and v
                // along x.
                p[axis] = side, p[(axis + 1) % 3] = u, p[(axis + 2) % 3] = v;
                return Vec3{p[0], p[1], p[2]};
            };
            addQuad(m, corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(0.5f, 0.5f), corner(-0.5f, 0.5f), {0, 0},
                    {1, 0}, {1, 1}, {0, 1}, &centre);
        }
}

void makePlane(MeshData& m) {
    Vec3 below{0, -1, 0};
    addQuad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, &below);
}

void makeQuad(MeshData& m) {
    // A point at +z makes the quad's normal face -z.
    Vec3 behind{0, 0, 1};
    addQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1},
            &behind);
}

}  // namespace

// Serials start at 1, so 0 can mean no mesh. Copying a MeshData copies its serial too, and editing
// vertices doesn't change it, so a changed mesh needs a newly constructed MeshData to be told
// apart.
MeshData::MeshData() : serial(nextMeshSerial()) {}

void MeshData::updateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the whole mesh lies away
    // from it.
    boundsMin = boundsMax = vertices.front().position;
    for (const auto& v : vertices) {
        boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y), std::min(boundsMin.z, v.position.z)};
        boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y), std::max(boundsMax.z, v.position.z)};
    }
}

// The match is exact and case-sensitive, so "Box" is an error.
Result<MeshKind> meshKindFromName(const std::string& name) {
    static constexpr std::pair<const char*, MeshKind> kNames[] = {
        {"box", MeshKind::Box},   {"sphere", MeshKind::Sphere}, {"capsule", MeshKind::Capsule},
        {"cylinder", MeshKind::Cylinder}, {"cone", MeshKind::Cone}, {"plane", MeshKind::Plane},
        {"quad", MeshKind::Quad}, {"triangles", MeshKind::Triangles}};
    for (auto [n, k] : kNames)
        if (name == n) return k;
    return fail("unknown mesh '" + name + "' (box, sphere, capsule, cylinder, cone, plane, quad or triangles)");
}

// Each call builds a new mesh with a new serial; callers that want to share one must keep it.
std::shared_ptr<const MeshData> makePrimitive(MeshKind kind) {
    auto m = std::make_shared<MeshData>();
    constexpr int kSegments = 12;  // low-poly on purpose
    switch (kind) {
    case MeshKind::Box: makeBox(*m); break;
    case MeshKind::Sphere:
        addLathe(*m, kSegments, 8, [](float t) { float a = kPi * (t - 0.5f); return Vec2{0.5f * std::cos(a), 0.5f * std::sin(a)}; });
        break;
    case MeshKind::Capsule:
        // The lower cap takes t up to 0.4, the upper cap from 0.6, and the straight side lies
        // between. The pieces meet: t = 0.4 gives radius 0.5 at height -0.5 and t = 0.5 gives
        // height 0. Ten rings put four on each cap and two on the side.
        addLathe(*m, kSegments, 10, [](float t) {
            if (t <= 0.4f) { float a = kPi * 0.5f * (t / 0.4f - 1); return Vec2{0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a)}; }
            if (t >= 0.6f) { float a = kPi * 0.5f * ((t - 0.6f) / 0.4f); return Vec2{0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}; }
            return Vec2{0.5f, -0.5f + (t - 0.4f) / 0.2f};
        });
        break;
    case MeshKind::Cylinder:
        addLathe(*m, kSegments, 1, [](float t) { return Vec2{0.5f, -1 + 2 * t}; });
        addDisc(*m, kSegments, 1, 0.5f, 1);
        addDisc(*m, kSegments, -1, 0.5f, -1);
        break;
    case MeshKind::Cone:
        addLathe(*m, kSegments, 1, [](float t) { return Vec2{0.5f * (1 - t), -1 + 2 * t}; });
        addDisc(*m, kSegments, -1, 0.5f, -1);
        break;
    case MeshKind::Plane: makePlane(*m); break;
    case MeshKind::Quad:
    // A kind alone carries no points, so Triangles gets the quad's shape here.
    case MeshKind::Triangles: makeQuad(*m); break;
    }
    m->updateBounds();
    return m;
}

Result<std::shared_ptr<const MeshData>> makeTriangleMesh(const std::vector<Vec3>& points, const std::vector<int>& triangles) {
    if (triangles.empty() || triangles.size() % 3 != 0)
        return fail("triangle mesh: " + std::to_string(triangles.size()) + " indices is not a positive multiple of 3");
    auto m = std::make_shared<MeshData>();
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        // Indices are checked before they are used, the negative test first because the cast would
        // turn -1 into a huge value. One bad index fails the whole mesh.
        for (std::size_t k = 0; k < 3; ++k)
            if (triangles[i + k] < 0 || static_cast<std::size_t>(triangles[i + k]) >= points.size())
                return fail("triangle mesh: index " + std::to_string(triangles[i + k]) + " at " + std::to_string(i + k) +
                            " is outside the " + std::to_string(points.size()) + " points");
        // No reference point is passed, so index order decides the normal: (0,0,0), (0,0,1),
        // (1,0,0) faces up. UVs are the x and z of each point, a projection from above.
        Vec3 a = points[triangles[i]], b = points[triangles[i + 1]], c = points[triangles[i + 2]];
        // Clockwise seen from the front in a left-handed frame: (b-a) x (c-a) points at the viewer.
        addTriangle(*m, a, b, c, {a.x, a.z}, {b.x, b.z}, {c.x, c.z});
    }
    m->updateBounds();
    return std::shared_ptr<const MeshData>(std::move(m));
}

}  // namespace platform

