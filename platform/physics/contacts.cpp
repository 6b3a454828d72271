// Contacts: which colliders touched in a step, compared with the step before, handed to the
// components of both sides after the step.
#include <functional>

#include "platform/physics/bullet_world.h"

namespace platform::physics_detail {

namespace {

using Hook = void (Component::*)(const Contact&);

// A dynamic body's velocity as the step began (before the contact changed it); a kinematic
// one's as its object moved over the step.
btVector3 velocityAt(const Entry& e, const btVector3& point) {
    // Entries without a rigid body, such as static colliders, count as standing still.
    const btRigidBody* rb = e.rigid();
    if (!rb) return btVector3(0, 0, 0);
    btVector3 arm = point - rb->getCenterOfMassPosition();
    if (e.motion == Motion::Simulated) return e.stepVelocity + e.stepSpin.cross(arm);
    return rb->getVelocityInLocalPoint(arm);
}

// Removal marks only the root of what goes, so a part is going when any object above it is.
bool goingAway(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().isBeingRemoved()) return true;
    return false;
}

// hadBody tells a side that had no body from one whose body has gone since the event was queued;
// both have an empty reference now, but only the second makes the event void.
bool present(const Ref<Collider>& collider, const Ref<Rigidbody>& body, bool hadBody) {
    if (!collider || collider->isBeingRemoved() || goingAway(collider->gameObject())) return false;
    return !hadBody || (body && !goingAway(body->gameObject()));
}

void notify(GameObject& object, Hook hook, const Contact& contact) {
    const auto& components = object.components();
    std::size_t count = components.size();  // components added by a handler wait for the next contact
    // The size is read again on each turn, as a handler may shorten the list.
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
        Component& c = *components[i];
        // Checked just before each call, because an earlier handler may have disabled this
        // component or its object.
        if (c.enabled() && !c.isBeingRemoved() && object.activeInHierarchy()) (c.*hook)(contact);
    }
}

}  // namespace

std::size_t ContactTracker::KeyHash::operator()(const Key& k) const {
    std::hash<const void*> h;
    return h(k.low) * 31 ^ h(k.high);
}

ContactTracker::Key ContactTracker::keyOf(const Collider* a, const Collider* b) {
    // Ordering the two addresses gives a pair the same key whichever side Bullet names first.
    // std::less is used because a plain < on unrelated pointers has no guaranteed order.
    return std::less<const Collider*>()(a, b) ? Key{a, b} : Key{b, a};
}

bool ContactTracker::isTriggerPair(const Touch& t) { return t.a->isTrigger() || t.b->isTrigger(); }

void ContactTracker::scan(btDispatcher& dispatcher) {
    // The last step's touches are set aside first, and the new ones are then gathered from
    // nothing, so that queueEvents() can compare the two sets.
    std::vector<Touch> previous = std::move(touches_);
    Index previousIndex = std::move(index_);
    touches_.clear();
    index_.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const Entry* ea = entryOf(m->getBody0());
        const Entry* eb = entryOf(m->getBody1());
        if (!ea || !eb) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) addPoint(*ea, *eb, m->getContactPoint(j));
    }
    queueEvents(previous, previousIndex);
}

void ContactTracker::addPoint(const Entry& ea, const Entry& eb, const btManifoldPoint& p) {
    ColliderRecord* ra = ea.partAt(p.m_index0);
    ColliderRecord* rb = eb.partAt(p.m_index1);
    if (!ra || !rb || ra->collider == rb->collider) return;
    auto [it, fresh] = index_.try_emplace(keyOf(ra->collider, rb->collider), touches_.size());
    // Each pair of colliders keeps one touch however many points or manifolds it has. Distances
    // are negative when sunk in, so -0.05 replaces -0.02, while -0.01 is passed over.
    if (!fresh && p.getDistance() >= touches_[it->second].distance) return;  // keep the deepest point
    btVector3 point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5);
    Touch t{ra->collider, rb->collider, ea.reportedBody, eb.reportedBody, point, p.m_normalWorldOnB,
            velocityAt(ea, point), velocityAt(eb, point), p.getDistance()};
    if (fresh) touches_.push_back(std::move(t));
    else touches_[it->second] = std::move(t);
}

// A pair absent from the previous step begins; a pair absent from this one ends, which is reported
// for triggers alone. Old touches hold plain pointers that are followed here, so forget() must
// have removed each collider that left in between.
void ContactTracker::queueEvents(const std::vector<Touch>& previous, const Index& previousIndex) {
    for (const Touch& t : touches_) {
        if (previousIndex.count(keyOf(t.a, t.b))) continue;
        events_.push_back(eventOf(isTriggerPair(t) ? EventKind::TriggerBegin : EventKind::CollisionBegin, t));
    }
    for (const Touch& t : previous)
        if (!index_.count(keyOf(t.a, t.b)) && isTriggerPair(t)) events_.push_back(eventOf(EventKind::TriggerEnd, t));
}

ContactTracker::Event ContactTracker::eventOf(EventKind kind, const Touch& t) {
    // Events hold references instead of plain pointers, since handlers run later and may remove
    // either side.
    return {kind, Ref<Collider>(t.a), Ref<Collider>(t.b), t.bodyA, t.bodyB, bool(t.bodyA), bool(t.bodyB),
            fromBt(t.point), fromBt(t.normalOnB), fromBt(t.velocityA), fromBt(t.velocityB)};
}

void ContactTracker::forget(const Collider* collider) {
    if (std::erase_if(touches_, [collider](const Touch& t) { return t.a == collider || t.b == collider; }) == 0) return;
    // Erasing shifts the touches behind the gap, so the stored positions are worked out afresh.
    index_.clear();
    for (std::size_t i = 0; i < touches_.size(); ++i) index_.emplace(keyOf(touches_[i].a, touches_[i].b), i);
}

void ContactTracker::deliver() {
    // The list is taken out first, so that events queued while handlers run land in a new one and
    // do not disturb this loop.
    std::vector<Event> events = std::move(events_);
    events_.clear();
    for (const Event& e : events) {
        deliverSide(e, true);
        deliverSide(e, false);
    }
}

void ContactTracker::deliverSide(const Event& e, bool sideA) {
    auto stillThere = [&e] { return present(e.a, e.bodyA, e.hadBodyA) && present(e.b, e.bodyB, e.hadBodyB); };
    if (!stillThere()) return;
    const Ref<Collider>& own = sideA ? e.a : e.b;
    const Ref<Collider>& other = sideA ? e.b : e.a;
    const Ref<Rigidbody>& ownBody = sideA ? e.bodyA : e.bodyB;
    const Ref<Rigidbody>& otherBody = sideA ? e.bodyB : e.bodyA;
    Contact c;
    c.collider = other;
    c.object = other->gameObject().ref();
    c.body = otherBody;
    // Without a body the other collider's own object stands in, so the tag can be read either way.
    c.bodyObject = otherBody ? otherBody->gameObject().ref() : c.object;
    c.tag = c.bodyObject->tag;
    c.ownCollider = own;
    c.point = e.point;
    // The stored normal points from B toward A, which for side A is toward itself; side B gets it
    // reversed. The velocity below is the other side's minus one's own: moving at 3 along x into
    // something still gives -3.
    c.normal = sideA ? e.normalOnB : -e.normalOnB;
    c.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    Hook hook = e.kind == EventKind::CollisionBegin ? &Component::onCollisionBegin
                : e.kind == EventKind::TriggerBegin ? &Component::onTriggerBegin
                                                    : &Component::onTriggerEnd;
    GameObject& ownObject = own->gameObject();
    notify(ownObject, hook, c);
    // The body's object hears of the contact too, unless it is the collider's object and has just
    // been told. The first round of handlers may have removed something, hence the second check.
    if (ownBody && &ownBody->gameObject() != &ownObject && stillThere()) notify(ownBody->gameObject(), hook, c);
}

}  // namespace platform::physics_detail
