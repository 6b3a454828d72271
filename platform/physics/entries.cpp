// Where each collider lives in the collision world, building and rebuilding entries, and
// keeping entries and their objects' poses in step.
#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_world.h"

namespace platform {

using namespace physics_detail;

namespace {

// Builds the path from the leaf upward, putting each ancestor's name in front: an object Gun under
// Arm under Hero gives "Hero/Arm/Gun". The log messages use it to tell objects with equal names
// apart.
std::string pathOf(const GameObject& object) {
    std::string path = object.name;
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

// Removes every element equal to the value and keeps the rest in order; a value not in the list
// changes nothing. The order matters for an entry's parts, whose positions are also the child
// indices of its compound.
template <class T>
void eraseValue(std::vector<T>& list, const T& value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Bullet damps by (1 - d)^dt each step; this d divides the velocity by (1 + drag dt) instead.
btScalar dampingFor(float drag, float dt) {
    // Written as negated comparisons so that NaN also ends here, as no damping.
    if (!(drag > 0) || !(dt > 0)) return 0;
    // Solves (1 - d)^dt = 1 / (1 + drag dt) for d. With drag 1 and dt 0.02, d = 1 - 1.02^-50,
    // about 0.63, and 0.37^0.02 is about 0.98, which is 1 / 1.02.
    return std::clamp(1 - std::pow(1 + drag * dt, -1 / dt), 0.0f, 1.0f);
}

// Zero, negative, NaN and infinite masses are replaced by 1 and logged. Bullet takes a mass of 0
// as a body that forces cannot move, so a simulated body must not get one.
float validMass(Rigidbody& body, Log& log) {
    if (body.mass() > 0 && std::isfinite(body.mass())) return body.mass();
    log.write("physics: Rigidbody on '" + pathOf(body.gameObject()) + "': mass must be above 0; using 1");
    return 1;
}

}  // namespace

// Takes the bounds from the root of the compound's box tree, which encloses all children, instead
// of walking them. Without a tree, or with an empty one, Bullet's own walk is used.
void PartsShape::recalculateLocalAabb() {
    const btDbvtNode* root = m_dynamicAabbTree ? m_dynamicAabbTree->m_root : nullptr;
    if (!root) {
        btCompoundShape::recalculateLocalAabb();
        return;
    }
    m_localAabbMin = root->volume.Mins();
    m_localAabbMax = root->volume.Maxs();
}

// Maps a child index back to its collider. Without a compound the shape is that of the single
// part, so the index is ignored; with one, child i is parts[i], because bodyShape adds them in
// that order. An index out of range gives null.
ColliderRecord* Entry::partAt(int index) const {
    if (!compound) return parts.empty() ? nullptr : parts.front();
    return index >= 0 && index < static_cast<int>(parts.size()) ? parts[index] : nullptr;
}

// --- attaching and queueing ---

void PhysicsWorld::Impl::attach(Collider& collider) {
    if (collider.record_) return;
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->transform = &collider.transform();
    // Only scaled records are compared with their built scale in checkScale, so a scale change
    // alone never requeues a terrain or a mover.
    record->scaled = collider.shape() != Collider::Shape::Terrain && collider.shape() != Collider::Shape::Mover;
    collider.record_ = record.get();
    queue(*record);
    records_.add(std::move(record));
    // Triggers below take a mover above them as their group, so they are classified again once it
    // is there.
    if (collider.shape() == Collider::Shape::Mover) requeueBelow(collider.gameObject());
}

void PhysicsWorld::Impl::detach(Collider& collider) {
    ColliderRecord* record = collider.record_;
    if (!record) return;
    // Must come before the record is erased: the entry it lives in still points to it and, unless
    // it is a body's, exists only for it.
    leaveHome(*record);
    // A queue already handed to a flush no longer holds it at its slot: nothing to take out.
    if (record->queued) queuedRecords_.erase(record);
    contacts_.forget(&collider);
    // Cleared before the requeue below, which passes over colliders without a record, and so that
    // triggers stop counting this mover as their group.
    collider.record_ = nullptr;
    records_.erase(record);
    if (collider.shape() == Collider::Shape::Mover) requeueBelow(collider.gameObject());
}

// Only queues the collider; its shape is replaced at the next flush, so several changes in between
// cost one rebuild.
void PhysicsWorld::Impl::reshape(Collider& collider) {
    if (collider.record_) queue(*collider.record_);
}

// Makes an entry without a Bullet object; buildBody supplies that at the next flush, when the
// colliders below have been placed again and found this body.
void PhysicsWorld::Impl::attach(Rigidbody& body) {
    if (body.entry_) return;
    auto entry = std::make_unique<Entry>();
    entry->kind = EntryKind::Body;
    entry->owner = &body.gameObject();
    entry->body = &body;
    entry->reportedBody = Ref<Rigidbody>(&body);
    // Triggers below this body get the same group in classifyOwnEntry.
    entry->group = &body;
    body.entry_ = entry.get();
    body.world_ = &owner_;
    queue(keep(std::move(entry)));
    requeueBelow(body.gameObject());
}

void PhysicsWorld::Impl::detach(Rigidbody& body) {
    Entry* entry = body.entry_;
    if (!entry) return;
    // The motion is saved in the component, spin in degrees, so that a later attach starts from
    // it: buildBody reads these fields when there is no old Bullet body.
    if (btRigidBody* rb = entry->rigid()) {
        body.velocity_ = fromBt(rb->getLinearVelocity());
        body.angularVelocity_ = fromBt(rb->getAngularVelocity()) * kRad2Deg;
    }
    // Without this, the next leaveHome of each part would reach into the destroyed entry.
    for (ColliderRecord* part : entry->parts) part->home = nullptr;  // they keep their shapes
    entry->parts.clear();
    destroy(*entry);
    body.entry_ = nullptr;
    body.world_ = nullptr;
    // With entry_ now null, nearestBody passes over this body, so the colliders move to a body
    // higher up or become static entries.
    requeueBelow(body.gameObject());
}

void PhysicsWorld::Impl::rebuild(Rigidbody& body) {
    if (body.entry_) queue(*body.entry_);
}

void PhysicsWorld::Impl::attach(Body2D& body) {
    if (std::find(bodies2d_.begin(), bodies2d_.end(), &body) == bodies2d_.end()) bodies2d_.push_back(&body);
}

void PhysicsWorld::Impl::detach(Body2D& body) { eraseValue(bodies2d_, &body); }

void PhysicsWorld::Impl::forget(GameObject& object) {
    // Components leave the world when they are disabled, before their object goes; this only
    // makes sure that no entry outlives the object it follows.
    if (!entryOwners_.contains(&object)) return;
    // Collected first, because destroy takes entries out of the list being walked.
    std::vector<Entry*> stale;
    for (auto& e : entries_.items())
        if (e && e->owner == &object) stale.push_back(e.get());
    for (Entry* e : stale) {
        for (ColliderRecord* part : e->parts) part->home = nullptr;
        e->parts.clear();
        if (e->body) e->body->entry_ = nullptr;
        destroy(*e);
    }
}

// The flag keeps a record in the queue at most once; place clears it.
void PhysicsWorld::Impl::queue(ColliderRecord& record) {
    if (record.queued) return;
    record.queued = true;
    queuedRecords_.add(&record);
}

void PhysicsWorld::Impl::queue(Entry& body) {
    if (body.queued) return;
    body.queued = true;
    queuedBodies_.add(&body);
}

void PhysicsWorld::Impl::requeueBelow(GameObject& object) {
    for (Collider* c : object.getComponentsInChildren<Collider>(true))
        if (c->record_) queue(*c->record_);
}

// --- placing colliders ---

void PhysicsWorld::Impl::flush() {
    using physics_detail::kQueueList;
    while (queuedRecords_.size() > 0 || queuedBodies_.size() > 0) {
        // Taken whole: what this queues comes in the next round.
        const HoleList<ColliderRecord> records = std::exchange(queuedRecords_, HoleList<ColliderRecord>(kQueueList));
        for (ColliderRecord* record : records.items())
            if (record) place(*record);
        // Taken only after the records are placed, since placing queues the bodies they join or
        // leave. A body that gains three colliders in one round is thus built once, with all
        // three.
        const HoleList<Entry> bodies = std::exchange(queuedBodies_, HoleList<Entry>(kQueueList));
        for (Entry* body : bodies.items())
            if (body) buildBody(*body);
    }
}

// Starts at the object itself and climbs to the root. A Rigidbody without an entry is passed over,
// so a body further up can still be found.
PhysicsWorld::Impl::Entry* PhysicsWorld::Impl::nearestBody(GameObject& object) const {
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        Rigidbody* body = t->gameObject().getComponent<Rigidbody>();
        if (body && body->entry_) return body->entry_;
    }
    return nullptr;
}

void PhysicsWorld::Impl::place(ColliderRecord& record) {
    record.queued = false;
    // The old shape must be out of use before a new one overwrites it: this destroys an own entry,
    // or hands the shape to the body's retired list.
    leaveHome(record);
    Collider& c = *record.collider;
    // These get an entry of their own even below a body, so they never become part of its shape.
    bool alone = c.isTrigger() || c.shape() == Collider::Shape::Terrain || c.shape() == Collider::Shape::Mover;
    Entry* body = alone ? nullptr : nearestBody(c.gameObject());
    Vec3 scale = c.transform().lossyScale();
    auto built = buildShape(c, scale, body != nullptr);
    // On failure the record stays without a home, and the collider is absent from the world until
    // it is queued again.
    if (!built) {
        engine_.log().write("physics: cannot build " + c.type().name + " on '" + pathOf(c.gameObject()) +
                            "': " + built.error());
        return;
    }
    record.built = std::move(*built);
    record.builtScale = scale;
    if (!body) {
        record.home = &makeOwnEntry(record);
        return;
    }
    record.home = body;
    body->parts.push_back(&record);
    queue(*body);
}

void PhysicsWorld::Impl::leaveHome(ColliderRecord& record) {
    Entry* home = std::exchange(record.home, nullptr);
    if (!home) return;
    if (home->kind != EntryKind::Body) {
        destroy(*home);
        return;
    }
    eraseValue(home->parts, &record);
    // The body's Bullet object still uses this shape until buildBody replaces it, so the shape is
    // kept alive here rather than freed.
    home->retired.push_back(std::move(record.built));
    queue(*home);
}

PhysicsWorld::Impl::Entry& PhysicsWorld::Impl::makeOwnEntry(ColliderRecord& record) {
    auto entry = std::make_unique<Entry>();
    entry->owner = &record.collider->gameObject();
    Entry& e = keep(std::move(entry));
    Collider& c = *record.collider;
    e.parts = {&record};
    e.offset = btTransform(btQuaternion::getIdentity(), toBt(record.built.offset));
    // Has to run before the flags below and addToWorld, which read the kind and motion it sets.
    classifyOwnEntry(e, c);
    e.terrain = c.shape() == Collider::Shape::Terrain;
    if (e.terrain) terrains_.push_back(&e);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(record.built.shape.get());
    int flags = e.motion == Motion::Fixed ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (e.kind == EntryKind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Fixed objects start asleep and moved ones never fall asleep; sync relies on this to decide
    // who refreshes an object's box.
    object->setActivationState(e.motion == Motion::Fixed ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    addToWorld(e, std::move(object));
    return e;
}

void PhysicsWorld::Impl::classifyOwnEntry(Entry& e, Collider& c) {
    if (c.shape() == Collider::Shape::Mover) {
        e.kind = EntryKind::Mover;
        e.motion = Motion::Moved;
        e.mover = static_cast<CharacterMover*>(&c);
        e.group = e.mover;
        return;
    }
    // A terrain marked as a trigger still becomes a static entry.
    e.kind = c.isTrigger() && c.shape() != Collider::Shape::Terrain ? EntryKind::Trigger : EntryKind::Static;
    if (e.kind == EntryKind::Static) return;
    // A body above wins over a character mover; a mover counts only while it has a record.
    if (Entry* body = nearestBody(c.gameObject())) {
        e.reportedBody = Ref<Rigidbody>(body->body);
        e.group = body->body;
    } else if (CharacterMover* mover = c.gameObject().getComponentInParent<CharacterMover>()) {
        if (mover->record_) e.group = mover;
    }
    // A trigger that belongs to a body or mover travels with it; a trigger without either is
    // fixed.
    e.motion = e.group ? Motion::Moved : Motion::Fixed;
}

void PhysicsWorld::Impl::addToWorld(Entry& e, std::unique_ptr<btCollisionObject> object) {
    Transform& t = e.owner->transform();
    e.lastPosition = t.position();
    e.lastRotation = t.rotation();
    // Forces the first sync through its full check, which records the versions that unmoved
    // compares.
    e.synced = false;
    // Set before the object is added, since Bullet works out its box from this pose on adding.
    object->setWorldTransform(frameOf(e, e.lastPosition, e.lastRotation));
    object->setInterpolationWorldTransform(object->getWorldTransform());
    // The way back from a Bullet object to its entry, which keeps its address for as long as it
    // lives.
    object->setUserPointer(&e);
    int group = btBroadphaseProxy::DefaultFilter;
    if (e.motion == Motion::Simulated) group |= kSimulatedProxy;
    if (e.kind == EntryKind::Trigger) group |= kTriggerProxy;
    if (e.kind == EntryKind::Body) group |= std::clamp(e.body->herd(), 0, Rigidbody::kMaxHerd) << kHerdShift;
    if (btRigidBody* rb = btRigidBody::upcast(object.get()))
        world_.addRigidBody(rb, group, btBroadphaseProxy::AllFilter);
    else
        world_.addCollisionObject(object.get(), group, btBroadphaseProxy::AllFilter);
    e.object = std::move(object);
}

void PhysicsWorld::Impl::destroy(Entry& e) {
    // The world holds plain pointers, so the object leaves it before the entry that owns it is
    // freed.
    if (btRigidBody* rb = e.rigid()) world_.removeRigidBody(rb);
    else if (e.object) world_.removeCollisionObject(e.object.get());
    if (e.queued) queuedBodies_.erase(&e);
    if (e.terrain) eraseValue(terrains_, &e);
    // Counts entries per object: one with a body and a trigger has 2, and its key goes with the
    // second. The forget call uses the key to skip objects without entries.
    if (auto owner = entryOwners_.find(e.owner); owner != entryOwners_.end() && --owner->second == 0)
        entryOwners_.erase(owner);
    entries_.erase(&e);  // last: this destroys it
}

PhysicsWorld::Impl::Entry& PhysicsWorld::Impl::keep(std::unique_ptr<Entry> entry) {
    Entry& e = *entry;
    ++entryOwners_[e.owner];
    entries_.add(std::move(entry));
    return e;
}

void PhysicsWorld::Impl::compactLists() {
    entries_.compactIfSparse();
    records_.compactIfSparse();
}

// --- bodies ---

btTransform PhysicsWorld::Impl::partFrame(const Entry& e, const ColliderRecord& part) const {
    // A collider on the body's own object sits at its offset, whatever the object's pose.
    if (part.transform == &e.owner->transform()) return btTransform(btQuaternion::getIdentity(), toBt(part.built.offset));
    // The part's pose in the owner's frame, worked out on quaternions so that only the result
    // becomes a matrix.
    const Transform::WorldPose& t = part.transform->worldPose();
    const Transform::WorldPose& o = e.owner->transform().worldPose();
    Quat toOwner = o.rotation.inverse();
    // Example: with the owner at (10, 0, 0) turned half round about y and an unoffset part at (10,
    // 0, 2), the difference (0, 0, 2) turns into (0, 0, -2) in the owner's frame.
    Vec3 origin = toOwner * (t.origin + t.rotation * part.built.offset - o.origin);
    return poseOf(origin, toOwner * t.rotation);
}

btCollisionShape* PhysicsWorld::Impl::bodyShape(Entry& e) {
    e.compound.reset();
    // A lone collider on the body's own object is used directly, with its offset kept in the
    // entry. Anything else, even a lone collider on a child or no collider at all, gets a
    // compound.
    if (e.parts.size() == 1 && &e.parts[0]->collider->gameObject() == e.owner) {
        e.offset = btTransform(btQuaternion::getIdentity(), toBt(e.parts[0]->built.offset));
        return e.parts[0]->built.shape.get();
    }
    e.offset.setIdentity();
    e.compound = std::make_unique<PartsShape>(static_cast<int>(e.parts.size()));
    for (ColliderRecord* part : e.parts) e.compound->addChildShape(partFrame(e, *part), part->built.shape.get());
    return e.compound.get();
}

std::unique_ptr<btRigidBody> PhysicsWorld::Impl::makeRigid(Entry& e) {
    Rigidbody& body = *e.body;
    btCollisionShape* shape = bodyShape(e);
    // Mass 0 keeps forces from moving a kinematic body; its own mass is then not checked or warned
    // about.
    float mass = body.isKinematic() ? 0 : validMass(body, engine_.log());
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    auto rb = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
    e.motion = body.isKinematic() ? Motion::Moved : Motion::Simulated;
    if (body.isKinematic()) {
        rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setActivationState(DISABLE_DEACTIVATION);
    }
    if (body.freezeRotation()) rb->setAngularFactor(0);
    // Keeps the world from giving the body its gravity when it is added; buildBody then sets the
    // body's own to zero.
    if (!body.useGravity()) rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Matches no real step length, so prepareBody sets the damping of the new body before its
    // first step.
    e.dampingStep = -1;
    return rb;
}

void PhysicsWorld::Impl::buildBody(Entry& e) {
    e.queued = false;
    // A rebuilt body carries over its motion and the pushes waiting for the next step.
    btVector3 velocity = toBt(e.body->velocity_), spin = toBt(e.body->angularVelocity_ * kDeg2Rad);
    btVector3 force(0, 0, 0), torque(0, 0, 0);
    // Held until the end of the function, as makeRigid and addToWorld refill the entry's compound
    // and object.
    std::unique_ptr<btCollisionObject> old = std::move(e.object);
    auto oldCompound = std::move(e.compound);  // the old body may point to it until it is gone
    if (btRigidBody* rb = asRigid(old.get())) {
        velocity = rb->getLinearVelocity();
        spin = rb->getAngularVelocity();
        force = rb->getTotalForce();
        torque = rb->getTotalTorque();
        world_.removeRigidBody(rb);
    }
    std::unique_ptr<btRigidBody> rb = makeRigid(e);
    btRigidBody& live = *rb;
    addToWorld(e, std::move(rb));
    if (!e.body->useGravity()) live.setGravity(btVector3(0, 0, 0));
    live.setLinearVelocity(velocity);
    live.setAngularVelocity(spin);
    live.applyCentralForce(force);
    live.applyTorque(torque);
    // The old body has left the world by now, so the shapes it used can go.
    e.retired.clear();
}

void PhysicsWorld::Impl::prepareBody(Entry& e, float dt) {
    if (e.motion != Motion::Simulated || !e.object) return;
    btRigidBody& rb = *e.rigid();
    e.stepVelocity = rb.getLinearVelocity();
    e.stepSpin = rb.getAngularVelocity();
    // The damping depends on the step length, so it is worked out again only when that changes or
    // the body was rebuilt.
    if (e.dampingStep == dt) return;
    e.dampingStep = dt;
    rb.setDamping(dampingFor(e.body->drag(), dt), dampingFor(e.body->angularDrag(), dt));
}

// --- poses ---

btTransform PhysicsWorld::Impl::frameOf(const Entry& e, Vec3 position, Quat rotation) const {
    // A character mover's capsule stays upright however its object turns.
    if (e.kind == EntryKind::Mover) return btTransform(btQuaternion::getIdentity(), toBt(position + rotation * fromBt(e.offset.getOrigin())));
    // A compound sits at its owner's pose: no product with its identity offset.
    if (e.compound) return poseOf(position, rotation);
    // A shape offset by (0, 1, 0) on an unturned object at (5, 0, 0) sits at (5, 1, 0); writeBack
    // undoes this product.
    return poseOf(position, rotation) * e.offset;
}

// Only queues the parts whose scale differs; the shapes in use stay as they are until the next
// flush.
void PhysicsWorld::Impl::checkScale(Entry& e) {
    for (ColliderRecord* part : e.parts)
        if (part->scaled && !(part->transform->lossyScale() == part->builtScale)) queue(*part);
}

void PhysicsWorld::Impl::syncCompound(Entry& e) {
    if (!e.compound) return;
    bool changed = false;
    for (int i = 0; i < static_cast<int>(e.parts.size()); ++i) {
        // A part on the body's own object keeps the frame it was built with.
        if (e.parts[i]->transform == &e.owner->transform()) continue;
        btTransform frame = partFrame(e, *e.parts[i]);
        if (frame == e.compound->getChildTransform(i)) continue;
        // The false puts off the bounds, so they are worked out once after the loop however many
        // parts moved.
        e.compound->updateChildTransform(i, frame, false);
        changed = true;
    }
    if (changed) e.compound->recalculateLocalAabb();
}

// Whether nothing the entry follows moved since its last sync (transforms count their moves).
bool PhysicsWorld::Impl::unmoved(const Entry& e) const {
    if (!e.synced || e.owner->transform().version() != e.seenVersion) return false;
    // Parts on child objects can move while the owner stays, so their versions are checked too.
    for (const ColliderRecord* part : e.parts)
        if (part->transform->version() != part->seenVersion) return false;
    return true;
}

void PhysicsWorld::Impl::sync(Entry& e) {
    if (!e.object || unmoved(e)) return;
    checkScale(e);
    syncCompound(e);
    for (ColliderRecord* part : e.parts) part->seenVersion = part->transform->poseVersion();
    Transform& t = e.owner->transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    e.seenVersion = t.poseVersion();
    e.synced = true;
    // Also ends here after writeBack, which stores the pose it wrote: the step's own result is not
    // taken for a move by hand.
    if (p == e.lastPosition && q == e.lastRotation) return;
    e.lastPosition = p;
    e.lastRotation = q;
    btTransform frame = frameOf(e, p, q);
    e.object->setWorldTransform(frame);
    if (e.motion == Motion::Simulated) {
        // Moved by hand: the body is put there, keeping its velocity.
        e.object->setInterpolationWorldTransform(frame);
        e.object->activate(true);
    }
    // The step refreshes the boxes of active objects itself; a sleeping or static one is
    // refreshed here, as the step leaves it alone.
    e.boxDue = e.object->isActive();
    if (!e.boxDue) world_.updateSingleAabb(e.object.get());
}

// Copies the step's result to the transform, for awake simulated bodies only; kinematic ones
// follow their transform instead.
void PhysicsWorld::Impl::writeBack(Entry& e) {
    if (e.kind != EntryKind::Body || e.motion != Motion::Simulated || !e.object || !e.object->isActive()) return;
    btTransform pose = e.object->getWorldTransform() * e.offset.inverse();
    Transform& t = e.owner->transform();
    t.setPosition(fromBt(pose.getOrigin()));
    t.setRotation(fromBt(pose.getRotation()));
    // Read back from the transform, not taken from pose, because sync compares exactly and
    // rounding in the setters would look like a move by hand.
    e.lastPosition = t.position();
    e.lastRotation = t.rotation();
}

}  // namespace platform
