// Ray casts against the collision world, filtered by layer mask and trigger setting.
#include <cmath>

#include "platform/physics/bullet_world.h"

namespace platform {

using namespace physics_detail;

namespace {

struct RawHit {
    ColliderRecord* part;
    const Entry* entry;
    btScalar fraction;
    btVector3 normal;
};

// Gathers the hits Bullet reports, in its order: one per collider (its nearest) or only the nearest.
class HitCollector : public btCollisionWorld::RayResultCallback {
public:
    HitCollector(int mask, bool triggers, bool all) : mask_(mask), triggers_(triggers), all_(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* e = entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!e || e->terrain || (e->kind == EntryKind::Trigger && !triggers_)) return false;
        // A compound's parts may sit on other layers; those are judged hit by hit.
        return e->compound || (!e->parts.empty() && seen(*e->parts.front()));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const Entry* e = entryOf(r.m_collisionObject);
        // For a compound, Bullet reports the child's index as the triangle index.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        ColliderRecord* part = e ? e->partAt(child) : nullptr;
        if (!part || !seen(*part)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_collisionObject = r.m_collisionObject;
        add({part, e, r.m_hitFraction, n.normalized()});
        // Within one shape only nearer hits matter now (a mesh then skips the rest); other
        // shapes are still tested over the whole ray.
        return r.m_hitFraction;
    }

    // Takes a hit: the nearest so far, or the nearest of its collider when keeping all.
    void add(const RawHit& hit) {
        if (!all_) {
            if (!hits.empty() && hits.front().fraction <= hit.fraction) return;
            hits.assign(1, hit);
            m_closestHitFraction = hit.fraction;
        } else if (RawHit* known = find(hit.part)) {
            if (hit.fraction < known->fraction) *known = hit;
        } else {
            hits.push_back(hit);
        }
    }

    bool seen(const ColliderRecord& part) const { return layerInMask(part.collider->gameObject().layer(), mask_); }

    std::vector<RawHit> hits;

private:
    RawHit* find(const ColliderRecord* part) {
        for (RawHit& h : hits)
            if (h.part == part) return &h;
        return nullptr;
    }
    int mask_;
    bool triggers_;
    bool all_;
};

RaycastHit toHit(const RawHit& raw, Vec3 origin, Vec3 direction, float length) {
    RaycastHit hit;
    hit.distance = raw.fraction * length;
    hit.point = origin + direction * hit.distance;
    hit.normal = fromBt(raw.normal);
    hit.collider = Ref<Collider>(raw.part->collider);
    hit.body = raw.entry->reportedBody;
    hit.object = raw.part->collider->gameObject().ref();
    return hit;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

template <class Collector>
void PhysicsWorld::Impl::castTerrains(Collector& collector, const btVector3& from, const btVector3& to) const {
    for (const Entry* e : terrains_) {
        ColliderRecord& part = *e->parts.front();
        if (!collector.seen(part)) continue;
        btTransform grid = e->object->getWorldTransform() * e->offset.inverse();  // the terrain object's frame
        btTransform toGrid = grid.inverse();
        auto crossing = raycastTerrain(part.built.grid, fromBt(toGrid * from), fromBt(toGrid * to));
        if (crossing) collector.add({&part, e, crossing->fraction, grid.getBasis() * toBt(crossing->normal)});
    }
}

float PhysicsWorld::Impl::reachAcrossWorld(Vec3 origin) {
    // An endless ray is cut where it leaves the bounds of everything in the world, which keeps
    // hit fractions precise.
    btVector3 lo, hi;
    broadphase_.getBroadphaseAabb(lo, hi);
    float reach = 0;
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 c{corner & 1 ? hi.x() : lo.x(), corner & 2 ? hi.y() : lo.y(), corner & 4 ? hi.z() : lo.z()};
        reach = std::max(reach, distance(origin, c));
    }
    return reach + 1;
}

std::vector<RaycastHit> PhysicsWorld::Impl::cast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                                  bool all) {
    Vec3 d = direction.normalized();
    if (d == Vec3{} || !(maxDistance > 0) || !finite(origin)) return {};
    flush();
    float length = std::isinf(maxDistance) ? reachAcrossWorld(origin) : maxDistance;
    btVector3 from = toBt(origin), to = toBt(origin + d * length);
    HitCollector collector(layerMask, owner_.queriesHitTriggers(), all);
    world_.rayTest(from, to, collector);
    castTerrains(collector, from, to);
    std::vector<RaycastHit> out;
    out.reserve(collector.hits.size());
    for (const RawHit& raw : collector.hits) out.push_back(toHit(raw, origin, d, length));
    return out;
}

}  // namespace platform
