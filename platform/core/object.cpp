/*
 * Maintains the transform hierarchy's cached world poses and the object, component and handle
 * calls built on it. A move marks a transform and its descendants stale; working out a pose
 * combines the local values with the parent's pose and clears the mark. World-space setters
 * convert their input to local values, which are what is stored. Activation, enabling and
 * reparenting are handed to the World, and routines and logging to the Engine.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <cstring>

#include "platform/core/engine.h"

namespace platform {

// --- Transform ---

namespace {

// A pose's frame vectors are each followed by a spare lane, so vector `i` of the frame
// (origin, x, y, z) is lanes [4i, 4i + 4) of the pose.
Lanes lanesOf(const Transform::WorldPose& pose, int i) {
    // Copying with memcpy avoids reading the pose through a vector pointer, but it relies on the
    // four vectors lying first in WorldPose, 16 bytes apart.
    Lanes l;
    std::memcpy(&l, reinterpret_cast<const char*>(&pose) + i * sizeof l, sizeof l);
    return l;
}

void storeLanes(Transform::WorldPose& pose, int i, Lanes l) {
    l[3] = 0;
    std::memcpy(reinterpret_cast<char*>(&pose) + i * sizeof l, &l, sizeof l);
}

}  // namespace

void Transform::moved() {
    // A stale transform already has stale descendants, because a child asks for its parent's pose
    // before clearing its own mark. Stopping here makes repeated moves cheap, and version_ rises
    // once per change from fresh to stale, not once per move.
    if (stale_) return;
    stale_ = true;
    ++version_;
    for (Transform* child : children_) child->moved();
}

void Transform::treeChanged() {
    // Ancestors are counted too, so a change reported deep in a tree also shows at its root.
    for (Transform* t = this; t; t = t->parent_) ++t->treeVersion_;
}

// Rebuilds the cached pose, and returns a reference to that cache, so its contents change at a
// later rebuild.
const Transform::WorldPose& Transform::workOutWorld() const {
    const Vec3 s = localScale;
    const Quat r = localRotation;
    // The rotation's matrix columns, scaled: the local axes in the parent's frame.
    float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z, xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
    float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
    // These columns assume a unit quaternion. A yaw of 90 degrees has y = w = 0.707, so x becomes
    // (0, 0, -1) before scaling.
    Vec3 x = Vec3{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)} * s.x;
    Vec3 y = Vec3{2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)} * s.y;
    Vec3 z = Vec3{2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)} * s.z;
    if (parent_) {
        const WorldPose& p = parent_->world();
        // The parent's frame applied to the local one, as transformPoint and applyLinear do:
        // the same sums in the same order, a vector's three parts at once.
        const Lanes ax = lanesOf(p, 1), ay = lanesOf(p, 2), az = lanesOf(p, 3);
        auto linear = [&](Vec3 v) { return ax * v.x + ay * v.y + az * v.z; };
        storeLanes(world_, 0, lanesOf(p, 0) + linear(localPosition));
        storeLanes(world_, 1, linear(x));
        storeLanes(world_, 2, linear(y));
        storeLanes(world_, 3, linear(z));
        world_.rotation = p.rotation * r;
        // This is a plain per-axis product; skew from uneven scale above a rotated child shows
        // only in the axis vectors.
        world_.scale = platform::scale(p.scale, s);
    } else {
        world_.origin = localPosition;
        world_.axisX = x, world_.axisY = y, world_.axisZ = z;
        world_.rotation = r;
        world_.scale = s;
    }
    stale_ = false;
    return world_;
}

Vec3 Transform::applyLinear(Vec3 v) const {
    const WorldPose& w = world();
    return w.axisX * v.x + w.axisY * v.y + w.axisZ * v.z;
}

void Transform::setPosition(Vec3 world) { localPosition = parent_ ? parent_->inverseTransformPoint(world) : world; }

void Transform::setRotation(Quat world) {
    // World rotation is parent * local, so the parent's inverse goes on the left. inverse() only
    // negates the vector part, which needs unit length, hence the normalising.
    localRotation = parent_ ? (parent_->rotation().inverse() * world).normalized() : world.normalized();
}

Vec3 Transform::transformPoint(Vec3 local) const { return world().origin + applyLinear(local); }

// Undoes one level at a time from the root down: offset, then rotation, then scale. With local x
// position 10 and scale 2, a parent-space x of 14 gives (14 - 10) / 2 = 2.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 r = localRotation.get().inverse() * (p - localPosition);
    // An axis scaled to zero cannot be inverted and reads 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    const Vec3& s = localScale;
    return {safeDiv(r.x, s.x), safeDiv(r.y, s.y), safeDiv(r.z, s.z)};
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // A target at the transform's own position gives no direction, so the rotation is kept.
    if (dir.sqrLength() > 1e-12f) setRotation(Quat::lookRotation(dir, worldUp));
}

void Transform::rotate(Vec3 eulerDegrees, bool worldSpace) {
    Quat q = Quat::euler(eulerDegrees);
    // Multiplying on the left turns about the world's axes, on the right about the object's own.
    if (worldSpace) setRotation(q * rotation());
    else localRotation = (localRotation.get() * q).normalized();
}

void Transform::translate(Vec3 delta, bool worldSpace) {
    // A local delta is turned by the world rotation but not scaled.
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    // Read before reparenting, since both depend on the current parent. They are written back
    // against the new one; world scale is not preserved.
    Vec3 pos = position();
    Quat rot = rotation();
    World& world = owner_.world();
    world.reparent(owner_, parent ? &parent->gameObject() : nullptr);
    if (keepWorld) {
        setPosition(pos);
        setRotation(rot);
    }
}

// Matches one name per level, starting at the direct children. Siblings may share a name: for
// "Arm/Hand", an "Arm" without a "Hand" is passed over and the next "Arm" is tried.
Transform* Transform::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_.name != head) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* deeper = c->find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

// --- GameObject ---

GameObject::GameObject(World& world, std::string n) : world_(world), transform_(*this), name(std::move(n)), tag("Untagged") {}

// Components go before the transform they sit on, though they are declared ahead of it.
GameObject::~GameObject() { components_.clear(); }

Engine& GameObject::engine() const { return world_.engine(); }

// Out-of-range layers are pulled to the nearest end: -1 becomes 0 and 40 becomes 31.
void GameObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void GameObject::setActive(bool active) { world_.setActive(*this, active); }

bool GameObject::isBeingRemoved() const {
    // An object counts as being removed as soon as any ancestor is.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (t->gameObject().removing_) return true;
    return false;
}

void GameObject::markSurviveSceneChanges() {
    Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    // The flag is kept on the root, so marking a child covers its whole tree, and
    // survivesSceneChanges reads it from whatever root the object has then.
    t->gameObject().survives_ = true;
}

bool GameObject::survivesSceneChanges() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().survives_;
}

// --- Component ---

Transform& Component::transform() const { return object_->transform(); }

Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool enabled) { object_->world().setEnabled(*this, enabled); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

// The component is passed as the routine's owner, which is how stopAllRoutines finds it again.
void Component::startRoutine(Routine routine) { engine().routines().start(*this, std::move(routine)); }

void Component::stopAllRoutines() { engine().routines().stopOwnedBy(*this); }

void Component::log(std::string_view line) const { engine().log().write(line); }

// --- handles ---

ObjectRef::ObjectRef(const GameObject* object) {
    if (!object) return;
    link_ = object->world_.link();
    id_ = object->id_;
}

GameObject* ObjectRef::get() const {
    // A default reference has no link, and a link whose world is gone holds null; both must be
    // ruled out before the id is looked up.
    if (!link_ || !link_->world) return nullptr;
    return link_->world->resolve(id_);
}

}  // namespace platform
