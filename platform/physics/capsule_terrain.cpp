// Capsules against terrains without GJK: the distance from the capsule's core segment to
// each grid triangle under it gives the contacts. Monsters walking over a map are the
// commonest pair of the hunt, and this is several times cheaper than testing each
// triangle as a general convex shape.
#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_world.h"

namespace platform::physics_detail {

namespace {

// The squared distance starts at Bullet's huge value, so the first candidate that consider() is
// offered takes its place.
struct Nearest {
    btVector3 onSegment, onTriangle;
    btScalar distance2 = BT_LARGE_FLOAT;
};

// Sorts p by dot products into the region of a corner, an edge or the face, and returns as soon as
// one fits; the later formulas rely on the earlier cases being ruled out. With a = (0,0,0), b =
// (1,0,0), c = (0,0,1) and p = (0.25,1,0.25), va = 0.5 and vb = vc = 0.25, so the face case gives
// (0.25,0,0.25).
btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    btVector3 ab = b - a, ac = c - a, ap = p - a;
    btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    btVector3 bp = p - b;
    btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    btScalar vc = d1 * d4 - d3 * d2;
    // A vc of zero or less puts p on the outer side of edge ab, and d1 / (d1 - d3) is how far
    // along it the foot lies: d1 = 3 and d3 = -1 give 0.75.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    btVector3 cp = p - c;
    btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    btScalar denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Closest points of segments p1-q1 and p2-q2.
void closestOnSegments(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2,
                       btVector3& c1, btVector3& c2) {
    btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    // Two segments that are both points keep s = t = 0; the length tests come first because the
    // divisions below need a nonzero a or e.
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) {
    } else if (a <= SIMD_EPSILON) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        btScalar c = d1.dot(r);
        if (e <= SIMD_EPSILON) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            btScalar b = d1.dot(d2), denom = a * e - b * b;
            // Parallel segments make denom zero; any s serves for their lines, so it starts at p1
            // and t is fitted to it.
            s = denom != 0 ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            t = (b * s + f) / e;
            // The s found above suited the unclamped t. Once t is held at an end of the second
            // segment, s has to be worked out again for that end point.
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

void consider(Nearest& best, const btVector3& onSegment, const btVector3& onTriangle) {
    btScalar d2 = (onSegment - onTriangle).length2();
    if (d2 < best.distance2) best = {onSegment, onTriangle, d2};
}

// Nearest points of a segment that does not pierce the triangle: at an end of the
// segment, or between the segment and an edge.
Nearest nearestApart(const btVector3& p0, const btVector3& p1, const btVector3 (&t)[3]) {
    Nearest best;
    consider(best, p0, closestOnTriangle(p0, t[0], t[1], t[2]));
    consider(best, p1, closestOnTriangle(p1, t[0], t[1], t[2]));
    for (int i = 0; i < 3; ++i) {
        btVector3 onSegment, onEdge;
        closestOnSegments(p0, p1, t[i], t[(i + 1) % 3], onSegment, onEdge);
        consider(best, onSegment, onEdge);
    }
    return best;
}

// Ends strictly on the same side of the plane cannot pierce. Otherwise the crossing point is found
// by the ratio of the signed distances: s0 = 0.3 and s1 = -0.1 put it 0.75 of the way from p0 to
// p1. A zero denom here means that both ends lie in the plane, and p0 is tested.
bool pierces(const btVector3& p0, const btVector3& p1, const btVector3 (&t)[3], const btVector3& n) {
    btScalar s0 = n.dot(p0 - t[0]), s1 = n.dot(p1 - t[0]);
    if (s0 * s1 > 0) return false;
    btScalar denom = s0 - s1;
    btVector3 x = denom != 0 ? p0 + (p1 - p0) * (s0 / denom) : p0;
    // The crossing lies inside when its closest point on the triangle is practically itself; the
    // tolerance lets a crossing on a shared edge survive rounding.
    return closestOnTriangle(x, t[0], t[1], t[2]).distance2(x) < SIMD_EPSILON;
}

class CapsuleTerrainAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleTerrainAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                            const btCollisionObjectWrapper* b, bool swapped)
        : btActivatingCollisionAlgorithm(ci, a, b), swapped_(swapped) {
        // The manifold belongs to this algorithm from here until the destructor releases it, and
        // keeps its points between steps. Its bodies stand in the order a, b, which report() has
        // to respect.
        manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
    }
    ~CapsuleTerrainAlgorithm() override { m_dispatcher->releaseManifold(manifold_); }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                          btManifoldResult* out) override {
        const btCollisionObjectWrapper* capsuleSide = swapped_ ? b : a;
        const Entry* terrain = entryOf((swapped_ ? a : b)->getCollisionObject());
        if (!terrain || terrain->parts.empty()) return;
        const BuiltShape& built = terrain->parts.front()->built;
        out->setPersistentManifold(manifold_);
        // Undoing the built offset moves the origin from the collision shape's own back to the
        // grid's, where sample (0, 0) lies at x = z = 0.
        frame_ = (swapped_ ? a : b)->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -toBt(built.offset));
        const auto* capsule = static_cast<const btCapsuleShape*>(capsuleSide->getCollisionShape());
        btVector3 axis(0, 0, 0);
        axis[capsule->getUpAxis()] = capsule->getHalfHeight();
        // In the grid's frame heights run along y and a cell is found by division. radius_ and
        // frame_ must be set before touchCells(), since the methods below it read them.
        btTransform toGrid = frame_.inverse() * capsuleSide->getWorldTransform();
        radius_ = capsule->getRadius();
        touchCells(built.grid, toGrid(-axis), toGrid(axis), out);
        // Contacts kept from earlier steps are measured again at the current poses, and those that
        // have drifted apart are dropped.
        out->refreshContactPoints();
    }
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // A fraction of 1 lets the whole step pass: this pair offers no earlier time of impact.
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override { manifolds.push_back(manifold_); }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override {
            // The dispatcher supplies the memory and also frees it, so the object is built in
            // place instead of by a plain new.
            void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleTerrainAlgorithm));
            return new (memory) CapsuleTerrainAlgorithm(ci, a, b, m_swapped);
        }
    };

private:
    void touchCells(const TerrainGrid& g, const btVector3& p0, const btVector3& p1, btManifoldResult* out) {
        // The breaking threshold widens the search, so that a capsule hovering just above the
        // ground still gets its contact points.
        btScalar reach = radius_ + manifold_->getContactBreakingThreshold();
        btVector3 lo = p0, hi = p0;
        lo.setMin(p1);
        hi.setMax(p1);
        // The last cell is resolution - 2, because a cell also reads the samples at ix + 1 and iz
        // + 1. With cells 2 wide, lo.x = 5 and reach = 0.5 start at floor(4.5 / 2) = 2. A capsule
        // beside the grid leaves an empty range. The y of `cell` is its extent along z.
        int x0 = std::max(0, static_cast<int>(std::floor((lo.x() - reach) / g.cell.x)));
        int x1 = std::min(g.resolution - 2, static_cast<int>(std::floor((hi.x() + reach) / g.cell.x)));
        int z0 = std::max(0, static_cast<int>(std::floor((lo.z() - reach) / g.cell.y)));
        int z1 = std::min(g.resolution - 2, static_cast<int>(std::floor((hi.z() + reach) / g.cell.y)));
        for (int iz = z0; iz <= z1; ++iz)
            for (int ix = x0; ix <= x1; ++ix) touchCell(g, ix, iz, p0, p1, lo.y() - reach, hi.y() + reach, out);
    }

    void touchCell(const TerrainGrid& g, int ix, int iz, const btVector3& p0, const btVector3& p1, btScalar bottom,
                   btScalar top, btManifoldResult* out) {
        btScalar x0 = ix * g.cell.x, x1 = x0 + g.cell.x, z0 = iz * g.cell.y, z1 = z0 + g.cell.y;
        btVector3 v00(x0, g.at(ix, iz), z0), v10(x1, g.at(ix + 1, iz), z0);
        btVector3 v01(x0, g.at(ix, iz + 1), z1), v11(x1, g.at(ix + 1, iz + 1), z1);
        btScalar high = std::max({v00.y(), v10.y(), v01.y(), v11.y()});
        btScalar low = std::min({v00.y(), v10.y(), v01.y(), v11.y()});
        // bottom and top already include the reach, so a cell whose heights lie wholly outside
        // them can be skipped before any triangle work.
        if (high < bottom || low > top) return;
        const btVector3 first[3] = {v00, v10, v01}, second[3] = {v10, v11, v01};
        touchTriangle(first, p0, p1, out);
        touchTriangle(second, p0, p1, out);
    }

    void touchTriangle(const btVector3 (&t)[3], const btVector3& p0, const btVector3& p1, btManifoldResult* out) {
        btVector3 up = (t[2] - t[0]).cross(t[1] - t[0]).normalized();
        if (up.y() < 0) up = -up;
        btScalar reach = radius_ + manifold_->getContactBreakingThreshold();
        if (pierces(p0, p1, t, up)) {
            // Sunk through the surface: push the deeper end back out along the triangle's normal.
            btScalar s0 = up.dot(p0 - t[0]), s1 = up.dot(p1 - t[0]);
            const btVector3& deep = s0 < s1 ? p0 : p1;
            btScalar below = std::min(s0, s1);
            // The depth counts from the capsule's surface, hence the radius on top of the sunk
            // end: s0 = 0.5, s1 = -0.2 and radius 0.4 give -0.6. The terrain point is the foot of
            // the deeper end on the triangle's plane.
            report(up, deep - up * below, deep, below - radius_, out);
            return;
        }
        Nearest n = nearestApart(p0, p1, t);
        if (n.distance2 > reach * reach) return;
        btScalar d = std::sqrt(n.distance2);
        // A core that just touches the triangle gives no direction, and dividing by its distance
        // would spoil the normal; the triangle's own normal stands in.
        btVector3 normal = d > SIMD_EPSILON ? (n.onSegment - n.onTriangle) / d : up;
        report(normal, n.onTriangle, n.onSegment, d - radius_, out);
    }

    // One contact, in the grid's frame: `normal` from the terrain toward the capsule.
    void report(const btVector3& normal, const btVector3& onTerrain, const btVector3& onCore, btScalar depth,
                btManifoldResult* out) {
        btVector3 n = frame_.getBasis() * normal;
        // Bullet wants the normal pointing from the second body to the first and the point on the
        // second body. When the capsule is second, the normal is turned round and the point is
        // moved from the core to the capsule's surface.
        if (!swapped_) out->addContactPoint(n, frame_ * onTerrain, depth);
        else out->addContactPoint(-n, frame_ * onCore - n * radius_, depth);
    }

    btPersistentManifold* manifold_;
    bool swapped_;
    // Pose of the grid in the world, set like radius_ at each processCollision() for the helpers
    // to use.
    btTransform frame_;
    btScalar radius_ = 0;
};

}  // namespace

// Registers both orders of the pair, since the dispatcher looks functions up by ordered shape
// types. It is given raw pointers while `funcs` owns the objects, so `funcs` must last as long as
// the dispatcher uses them.
void useCapsuleTerrainContacts(btCollisionDispatcher& dispatcher, CapsuleTerrainFuncs& funcs) {
    funcs.capsuleFirst = std::make_unique<CapsuleTerrainAlgorithm::CreateFunc>();
    funcs.terrainFirst = std::make_unique<CapsuleTerrainAlgorithm::CreateFunc>();
    funcs.terrainFirst->m_swapped = true;
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE, funcs.capsuleFirst.get());
    dispatcher.registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, funcs.terrainFirst.get());
}

}  // namespace platform::physics_detail
