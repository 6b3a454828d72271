/*
 * Ties colliders to the physics world: enabling attaches them, disabling detaches them, and
 * changed data asks for a rebuild through reshape(). record_ is the switch between the two states;
 * without it a change merely stays in the fields until the collider is attached. The describe()
 * methods bind scene data to those same fields, and the terrain leaves out the base's trigger flag
 * and center.
 */
#include "platform/physics/collider.h"

#include "platform/physics/bullet_world.h"

namespace platform {

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger_).field("center", &Collider::center_);
}

void Collider::onEnable() {
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) world->impl_->attach(*this);
}

void Collider::onDisable() {
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) world->impl_->detach(*this);
}

void Collider::reshape() {
    if (!record_) return;
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) world->impl_->reshape(*this);
}

Rigidbody* Collider::attachedBody() const {
    if (shape() == Shape::Terrain || shape() == Shape::Mover) return nullptr;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // A disabled body is passed over and the search goes on upward, so an enabled one higher
        // up can still be found.
        Rigidbody* body = t->gameObject().getComponent<Rigidbody>();
        if (body && body->isActiveAndEnabled()) return body;
    }
    return nullptr;
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) { t.inherit<Collider>().field("size", &BoxCollider::size_); }

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    t.inherit<Collider>().field("radius", &SphereCollider::radius_);
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.inherit<Collider>().field("radius", &CapsuleCollider::radius_).field("height", &CapsuleCollider::height_);
    t.field("direction", &CapsuleCollider::direction_);
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
    t.inherit<Collider>().field("vertices", &MeshCollider::vertices_).field("triangles", &MeshCollider::triangles_);
    t.field("convex", &MeshCollider::convex_);
}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    // One request after both lists are in place covers the whole change.
    reshape();
}

void TerrainCollider::describe(TypeBuilder<TerrainCollider>& t) {
    t.field("heightfield", &TerrainCollider::heightfield_);
}

}  // namespace platform
