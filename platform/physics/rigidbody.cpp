/*
 * Keeps a body's settings and starting motion as plain fields and passes changes on to its Bullet
 * body when there is one. Velocity setters write both places, while getters prefer the simulated
 * value and fall back to the field.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/bullet_world.h"

namespace platform {

using namespace physics_detail;

namespace {

// `at` is an offset from the centre of mass, null for a push through it. The mass-independent
// modes are scaled by mass first: an acceleration of 3 on a mass of 4 (inverse 0.25) becomes a
// force of 12.
void push(btRigidBody& rb, btVector3 force, const btVector3* at, ForceMode mode) {
    rb.activate(true);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) force /= rb.getInvMass();
    bool now = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    if (now && at) rb.applyImpulse(force, *at);
    else if (now) rb.applyCentralImpulse(force);
    else if (at) rb.applyForce(force, *at);
    else rb.applyCentralForce(force);
}

}  // namespace

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass_).field("drag", &Rigidbody::drag_).field("angularDrag", &Rigidbody::angularDrag_);
    t.field("useGravity", &Rigidbody::useGravity_).field("isKinematic", &Rigidbody::isKinematic_);
    t.field("freezeRotation", &Rigidbody::freezeRotation_).field("herd", &Rigidbody::herd_);
    t.field("velocity", &Rigidbody::velocity_);
    t.field("angularVelocity", &Rigidbody::angularVelocity_);
}

void Rigidbody::onEnable() {
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) world->impl_->attach(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->impl_->detach(*this);
}

void Rigidbody::rebuild() {
    if (world_) world_->impl_->rebuild(*this);
}

// Flushing first lets a caller that has just changed a setting reach the rebuilt body, not the old
// one.
Entry* Rigidbody::liveEntry() const {
    if (!world_) return nullptr;
    world_->impl_->flush();
    return entry_ && entry_->object ? entry_ : nullptr;
}

Vec3 Rigidbody::velocity() const {
    if (Entry* e = liveEntry()) return fromBt(e->rigid()->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(Vec3 velocity) {
    velocity_ = velocity;
    if (Entry* e = liveEntry()) {
        e->rigid()->setLinearVelocity(toBt(velocity));
        // Bullet does not wake a sleeping body when its velocity is set, so it is woken here.
        e->rigid()->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (Entry* e = liveEntry()) return fromBt(e->rigid()->getAngularVelocity()) * kRad2Deg;
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (Entry* e = liveEntry()) {
        e->rigid()->setAngularVelocity(toBt(degreesPerSecond * kDeg2Rad));
        e->rigid()->activate(true);
    }
}

// Without a live body, an Impulse of 10 on mass 2 adds 5 to the stored velocity. Force and
// Acceleration are dropped, having no step to act over.
void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (isKinematic_) return;
    if (Entry* e = liveEntry()) return push(*e->rigid(), toBt(force), nullptr, mode);
    if (mode == ForceMode::Impulse && mass_ > 0) velocity_ += force / mass_;
    if (mode == ForceMode::VelocityChange) velocity_ += force;
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    if (isKinematic_) return;
    Entry* e = liveEntry();
    // The stored motion takes only the linear part; the position, and so any spin, is ignored.
    if (!e) return addForce(force, mode);
    btVector3 at = toBt(position) - e->rigid()->getCenterOfMassPosition();
    push(*e->rigid(), toBt(force), &at, mode);
}

}  // namespace platform
