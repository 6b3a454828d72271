/*
 * Integrates a body's motion in the plane: addForce() changes the velocity at once or gathers an
 * acceleration, and step() turns both into a new position. While enabled, the body is attached to
 * the physics world, if there is one.
 */
#include "platform/physics/body2d.h"

#include "platform/physics/bullet_world.h"

namespace platform {

void Body2D::describe(TypeBuilder<Body2D>& t) {
    t.field("mass", &Body2D::mass_).field("gravityScale", &Body2D::gravityScale_);
    t.field("linearDrag", &Body2D::linearDrag_).field("velocity", &Body2D::velocity_);
}

void Body2D::onEnable() {
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) world->impl_->attach(*this);
}

void Body2D::onDisable() {
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) world->impl_->detach(*this);
}

void Body2D::addForce(Vec2 force, ForceMode mode) {
    // A mass of zero or less gives 0, so Force and Impulse then have no effect.
    float inverseMass = mass_ > 0 ? 1 / mass_ : 0;
    switch (mode) {
    case ForceMode::Force: pendingAcceleration_ = pendingAcceleration_ + force * inverseMass; break;
    case ForceMode::Acceleration: pendingAcceleration_ = pendingAcceleration_ + force; break;
    case ForceMode::Impulse: velocity_ = velocity_ + force * inverseMass; break;
    case ForceMode::VelocityChange: velocity_ = velocity_ + force; break;
    }
}

void Body2D::step(float dt, Vec2 gravity) {
    velocity_ = velocity_ + (gravity * gravityScale_ + pendingAcceleration_) * dt;
    // Dividing cannot reverse the motion when drag is 0 or more: drag 2 with dt 0.5 halves the
    // velocity.
    velocity_ = velocity_ / (1 + linearDrag_ * dt);
    pendingAcceleration_ = {};
    Vec3 p = transform().position();
    transform().setPosition({p.x + velocity_.x * dt, p.y + velocity_.y * dt, p.z});
}

}  // namespace platform
