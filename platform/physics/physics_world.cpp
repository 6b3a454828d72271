/*
 * Drives the collision world through each engine step and passes the public calls on to Impl,
 * which holds the Bullet world, the entries and the collider records. A step first brings entries
 * in line with their objects, then moves the character movers, runs Bullet once, writes poses back
 * and scans the touches. The pair filter and the kinematic pass are hooks that Bullet calls
 * itself.
 */
#include "platform/physics/physics_world.h"

#include "platform/physics/bullet_world.h"

#include <utility>

namespace platform {

using namespace physics_detail;

namespace physics_detail {

// The test is one-sided: a trigger as `other` never blocks, but `self` may be one. Two entries
// without a group do block each other, because an unset group is ruled out before the comparison.
bool blocks(const Entry& self, const Entry* other) {
    return other && other != &self && other->kind != EntryKind::Trigger && !(other->group && other->group == self.group);
}

// Cheap tests on the proxies come first, before the entries are read. Herd 0 means no herd, so two
// such bodies still meet. Past the group test, one simulated side is enough; otherwise a trigger
// must take part and one side must not be fixed: a fixed trigger meets a kinematic body but not a
// fixed wall.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* pa, btBroadphaseProxy* pb) const {
    if (!((pa->m_collisionFilterGroup | pb->m_collisionFilterGroup) & (kSimulatedProxy | kTriggerProxy))) return false;
    if (int herd = herdOf(pa); herd != 0 && herd == herdOf(pb)) return false;
    const Entry* a = entryOf(static_cast<btCollisionObject*>(pa->m_clientObject));
    const Entry* b = entryOf(static_cast<btCollisionObject*>(pb->m_clientObject));
    if (!a || !b || (a->group && a->group == b->group)) return false;
    if (a->motion == Motion::Simulated || b->motion == Motion::Simulated) return true;
    bool trigger = a->kind == EntryKind::Trigger || b->kind == EntryKind::Trigger;
    return trigger && (a->motion != Motion::Fixed || b->motion != Motion::Fixed);
}

// A body whose rotation is exactly unchanged takes a short path with zero spin; others go through
// Bullet's own calculation. Moving 0.1 units in a step of 0.02 gives 5 units per second. A zero
// step returns early, as it would divide by zero.
void StepWorld::saveKinematicState(btScalar dt) {
    if (dt == 0) return;
    const btVector3 still(0, 0, 0);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        const btTransform& now = body->getWorldTransform();
        const btTransform& before = body->getInterpolationWorldTransform();
        if (!(now.getBasis() == before.getBasis())) {
            body->saveKinematicState(dt);
            continue;
        }
        btVector3 velocity = (now.getOrigin() - before.getOrigin()) / dt;
        body->setLinearVelocity(velocity);
        body->setAngularVelocity(still);
        body->setInterpolationLinearVelocity(velocity);
        body->setInterpolationAngularVelocity(still);
        // The next step measures from this pose; left at the old one, the same movement would
        // count again.
        body->setInterpolationWorldTransform(now);
    }
}

}  // namespace physics_detail

PhysicsWorld::Impl::Impl(PhysicsWorld& owner, Engine& engine) : owner_(owner), engine_(engine) {
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    useCapsuleTerrainContacts(dispatcher_, capsuleTerrain_);
    // Static colliders are refreshed by hand when their objects move.
    world_.setForceUpdateAllAabbs(false);
    // Pairs are found once a step, tree against tree, rather than for each box as it moves:
    // a herd walking past the ground costs one pass, not one query per monster.
    broadphase_.m_deferedcollide = true;
    setGravity(owner.gravity());
}

PhysicsWorld::Impl::~Impl() {
    for (auto& e : entries_.items()) {
        if (!e) continue;
        if (btRigidBody* rb = e->rigid()) world_.removeRigidBody(rb);
        else if (e->object) world_.removeCollisionObject(e->object.get());
        if (e->body) e->body->entry_ = nullptr;
    }
    for (auto& r : records_.items())
        if (r) r->collider->record_ = nullptr;
}

void PhysicsWorld::Impl::step(float dt) {
    flush();
    compactLists();
    for (auto& e : entries_.items())
        if (e) sync(*e);
    // Builds whatever the pose pass left pending, before the passes below use the entries.
    flush();
    for (auto& e : entries_.items())
        if (e) prepareBody(*e, dt);
    std::vector<CharacterMover*> movers;  // collected first: a move may flush the entries
    for (auto& e : entries_.items())
        if (e && e->kind == EntryKind::Mover) movers.push_back(e->mover);
    // A mover sweeps the world before the step: it meets what moved where it is now.
    if (!movers.empty())
        for (auto& e : entries_.items())
            if (e && e->object && std::exchange(e->boxDue, false)) world_.updateSingleAabb(e->object.get());
    for (CharacterMover* m : movers) fall(*m, dt);
    // With a substep limit of 0 Bullet advances by exactly dt, instead of saving time up for its
    // default 1/60 step.
    world_.stepSimulation(dt, 0);
    for (auto& e : entries_.items())
        if (e) writeBack(*e);
    Vec3 g = owner_.gravity();
    for (Body2D* body : bodies2d_) body->step(dt, {g.x, g.y});
    contacts_.scan(dispatcher_);
}

// Impl's constructor reads the owner's gravity, so gravity_ must stay declared before impl_ in the
// class.
PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this, engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

// In nearest-only mode the collector keeps at most one hit, so the front one is the answer. A zero
// direction or a distance that is not positive gives none.
std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    auto hits = impl_->cast(origin, direction, maxDistance, layerMask, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    return impl_->cast(origin, direction, maxDistance, layerMask, true);
}

std::optional<RaycastHit> PhysicsWorld::groundBelow(Vec3 point, int layerMask) {
    return raycast(point, -Vec3::up(), kInfiniteDistance, layerMask);
}

GameObject* PhysicsWorld::terrainObject() const {
    for (TerrainCollider* t : engine_.world().findComponents<TerrainCollider>())
        if (t->enabled()) return &t->gameObject();
    return nullptr;
}

void PhysicsWorld::setGravity(Vec3 gravity) {
    gravity_ = gravity;
    impl_->setGravity(gravity);
}

void PhysicsWorld::fixedStep(float dt) { impl_->step(dt); }

void PhysicsWorld::afterFixedStep() { impl_->deliverContacts(); }

void PhysicsWorld::objectRemoved(GameObject& object) { impl_->forget(object); }

// Takes in components enabled before this system existed, whose onEnable found no world to attach
// to.
void PhysicsWorld::adoptLiveComponents() {
    engine_.world().forEachComponent([this](Component& c) {
        if (!c.isActiveAndEnabled() || c.isBeingRemoved()) return;
        if (auto* collider = dynamic_cast<Collider*>(&c)) impl_->attach(*collider);
        else if (auto* body = dynamic_cast<Rigidbody*>(&c)) impl_->attach(*body);
        else if (auto* body2d = dynamic_cast<Body2D*>(&c)) impl_->attach(*body2d);
    });
}

PhysicsWorld& installPhysics(Engine& engine) {
    if (PhysicsWorld* existing = PhysicsWorld::of(engine)) return *existing;
    auto& world = static_cast<PhysicsWorld&>(engine.addSystem(std::make_unique<PhysicsWorld>(engine)));
    world.adoptLiveComponents();
    return world;
}

}  // namespace platform
