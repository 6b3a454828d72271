// Shapes from collider data, sized in world units at the object's scale.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_world.h"

namespace platform::physics_detail {

namespace {

constexpr btScalar kHullMargin = 0.01f;  // thin, so rays and contacts sit close to the hull's surface

// NaN fails the comparison and infinity the second test, so neither reaches Bullet as a size.
bool positive(float v) { return v > 0 && std::isfinite(v); }
// Sizes drop the sign of a mirrored scale, while offsets and mesh vertices keep it.
Vec3 magnitude(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
float axisOf(Vec3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// Takes ownership of the raw shape.
BuiltShape holding(btCollisionShape* shape, Vec3 offset) {
    BuiltShape out;
    out.shape.reset(shape);
    out.offset = offset;
    return out;
}

Result<BuiltShape> boxShape(const BoxCollider& box, Vec3 s, Vec3 offset) {
    // Bullet wants half sizes: a size of (2, 4, 6) at scale (1, -1, 0.5) gives (1, 2, 1.5).
    Vec3 half = scale(box.size(), magnitude(s)) * 0.5f;
    if (!positive(half.x) || !positive(half.y) || !positive(half.z))
        return fail("size must be above 0 on every axis (after the object's scale)");
    auto* shape = new btBoxShape(toBt(half));
    // Bullet keeps its margin inside the box; a tiny box needs a thinner one.
    float smallest = std::min({half.x, half.y, half.z});
    // With a margin of 0.04 and a smallest half size of 0.05, 0.05 is below 0.08 and the margin
    // becomes 0.025. The box keeps its outer size.
    if (smallest < 2 * shape->getMargin()) shape->setMargin(smallest * 0.5f);
    return holding(shape, offset);
}

Result<BuiltShape> sphereShape(const SphereCollider& sphere, Vec3 s, Vec3 offset) {
    Vec3 m = magnitude(s);
    // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1,
    // 3, 2) becomes 1.5.
    float r = sphere.radius() * std::max({m.x, m.y, m.z});
    if (!positive(r)) return fail("radius must be above 0 (after the object's scale)");
    return holding(new btSphereShape(r), offset);
}

// `height` is the full length with both caps, but Bullet takes the part between the cap centres:
// height 2 and radius 0.5 leave 1. A height below twice the radius leaves 0, which is a sphere.
btConvexShape* capsuleAlong(int axis, float radius, float height) {
    float cylinder = std::max(0.0f, height - 2 * radius);
    if (axis == 0) return new btCapsuleShapeX(radius, cylinder);
    if (axis == 2) return new btCapsuleShapeZ(radius, cylinder);
    return new btCapsuleShape(radius, cylinder);
}

Result<BuiltShape> capsuleShape(const CapsuleCollider& capsule, Vec3 s, Vec3 offset) {
    int axis = capsule.direction();
    if (axis < 0 || axis > 2) return fail("direction must be 0 (x), 1 (y) or 2 (z)");
    Vec3 m = magnitude(s);
    // The radius grows with the larger of the two axes across the capsule, the height with the
    // axis along it. For direction 1 at scale (1, 3, 2), radius 0.5 and height 2 become 1 and 6.
    float across = std::max(axisOf(m, (axis + 1) % 3), axisOf(m, (axis + 2) % 3));
    float r = capsule.radius() * across, h = capsule.height() * axisOf(m, axis);
    if (!positive(r)) return fail("radius must be above 0 (after the object's scale)");
    if (!(h >= 0) || !std::isfinite(h)) return fail("height must not be negative");
    return holding(capsuleAlong(axis, r, h), offset);
}

Result<BuiltShape> hullShape(const std::vector<Vec3>& vertices, Vec3 s, Vec3 offset) {
    auto* hull = new btConvexHullShape();
    // Passing false puts off the bounds, which are then worked out once after the last point.
    for (Vec3 v : vertices) hull->addPoint(toBt(scale(v, s)), false);
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    return holding(hull, offset);
}

// Must pass before meshShape uses the indices to read vertices unchecked; with 4 vertices the
// valid indices are 0 to 3.
Status checkTriangles(const MeshCollider& mesh) {
    const auto& tris = mesh.triangles();
    if (tris.empty() || tris.size() % 3 != 0) return fail("triangles must hold three vertex indices per triangle");
    int count = static_cast<int>(mesh.vertices().size());
    for (int i : tris)
        if (i < 0 || i >= count) return fail("triangle index " + std::to_string(i) + " is not a vertex");
    return {};
}

Result<BuiltShape> meshShape(const MeshCollider& mesh, Vec3 s, Vec3 offset, bool moving) {
    if (mesh.vertices().empty()) return fail("empty mesh (no vertices)");
    // Bullet's triangle mesh shape is meant for geometry that stays put, so a moving mesh becomes
    // its convex hull even when not marked convex. The hull needs no triangles, so they are not
    // checked on this path.
    if (mesh.convex() || moving) return hullShape(mesh.vertices(), s, offset);
    if (Status ok = checkTriangles(mesh); !ok) return fail(ok.error());
    BuiltShape out;
    out.mesh = std::make_unique<btTriangleMesh>();
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    for (std::size_t i = 0; i < t.size(); i += 3)
        out.mesh->addTriangle(toBt(scale(v[t[i]], s)), toBt(scale(v[t[i + 1]], s)), toBt(scale(v[t[i + 2]], s)));
    // The shape refers to the triangle mesh without owning it, so BuiltShape holds both. The tree
    // is built here, after the last triangle is in.
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
    out.offset = offset;
    return out;
}

Result<BuiltShape> terrainShape(const TerrainCollider& terrain) {
    const Heightfield& field = terrain.heightfield();
    if (Status ok = field.validate(); !ok) return fail(ok.error());
    BuiltShape out;
    // Bullet reads the samples through a pointer and makes no copy, so they are kept beside the
    // shape. The shape and the grid both point into this buffer, which must not be resized or
    // replaced while they live.
    out.heights = field.samples();
    auto [low, high] = std::minmax_element(out.heights.begin(), out.heights.end());
    float lo = *low, hi = *high;
    int n = field.resolution;
    // The 1 makes y the up axis. The final false splits each cell from (x0, z1) to (x1, z0), as
    // the terrain ray cast does, so contacts and rays meet the same surface.
    auto* shape = new btHeightfieldTerrainShape(n, n, static_cast<const float*>(out.heights.data()), btScalar(lo),
                                                btScalar(hi), 1, false);
    // Bullet spaces samples one unit apart, so x and z are stretched to the cell size; heights are
    // already in world units.
    shape->setLocalScaling(btVector3(field.cellSizeX(), 1, field.cellSizeZ()));
    out.shape.reset(shape);
    out.grid = {out.heights.data(), n, {field.cellSizeX(), field.cellSizeZ()}, lo, hi};
    // Bullet centres a heightfield on its bounds; the grid itself starts at the object.
    out.offset = {field.size.x * 0.5f, (lo + hi) * 0.5f, field.size.y * 0.5f};
    return out;
}

Result<BuiltShape> moverShape(const CharacterMover& mover) {
    if (!positive(mover.radius()) || !positive(mover.height()))
        return fail("radius and height must be above 0");
    // A mover stands along y and ignores its object's scale. A height of 0.5 with radius 0.4 is
    // raised to 0.8, the shortest capsule that radius allows.
    return holding(capsuleAlong(1, mover.radius(), std::max(mover.height(), 2 * mover.radius())), mover.center());
}

}  // namespace

// The casts rely on shape() naming the collider's real class. The centre is scaled with its sign,
// so x = 1 at scale -2 lands at -2; terrains and movers use offsets of their own.
Result<BuiltShape> buildShape(const Collider& collider, Vec3 s, bool moving) {
    Vec3 offset = scale(collider.center(), s);
    switch (collider.shape()) {
    case Collider::Shape::Box: return boxShape(static_cast<const BoxCollider&>(collider), s, offset);
    case Collider::Shape::Sphere: return sphereShape(static_cast<const SphereCollider&>(collider), s, offset);
    case Collider::Shape::Capsule: return capsuleShape(static_cast<const CapsuleCollider&>(collider), s, offset);
    case Collider::Shape::Mesh: return meshShape(static_cast<const MeshCollider&>(collider), s, offset, moving);
    case Collider::Shape::Terrain: return terrainShape(static_cast<const TerrainCollider&>(collider));
    case Collider::Shape::Mover: return moverShape(static_cast<const CharacterMover&>(collider));
    }
    return fail("unknown collider shape");
}

}  // namespace platform::physics_detail
