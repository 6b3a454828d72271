// Scene objects and their transforms: name, tag, layer, active flags, hierarchy, components.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {

class World;
class Transform;

// One local pose value of a transform. It reads as the value; assigning it moves the
// transform, whose world pose and its children's are then worked out again when next asked.
template <class V>
class LocalPose {
public:
    LocalPose(const LocalPose&) = delete;
    operator const V&() const { return value_; }
    const V& get() const { return value_; }
    LocalPose& operator=(const V& v);
    LocalPose& operator=(const LocalPose& o) { return *this = o.value_; }
    bool operator==(const V& v) const { return value_ == v; }

private:
    friend class Transform;
    LocalPose(Transform& owner, V v) : value_(v), owner_(owner) {}
    V value_;
    Transform& owner_;
};

// Position, rotation and scale of a scene object, relative to its parent. The world pose is
// kept from one question to the next and worked out again only after this transform, one
// above it or its parent changed.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    // Re-parents; keeps the world pose when `keepWorld` (null makes it a root).
    void setParent(Transform* parent, bool keepWorld = true);
    // Child with this name, or a path "a/b/c" below this transform; null when none.
    Transform* find(std::string_view path) const;

    // The local pose: localPosition, localRotation and localScale, declared below its
    // bookkeeping so that the two share the transform's first bytes.

    // Moves on whenever the world pose (or scale) may have changed since it was last read:
    // equal readings around a read of the pose mean nothing moved. A pose not read since it
    // last went stale counts no further moves, so a reader keeps poseVersion(), not this.
    std::uint64_t version() const { return version_; }
    // The version to keep beside what a reader took from the pose: the pose is read first,
    // so that any later move moves version() on.
    std::uint64_t poseVersion() const {
        (void)world();
        return version_;
    }
    // Moves on whenever an object joins or leaves the tree below this one.
    std::uint64_t treeVersion() const { return treeVersion_; }

    Vec3 position() const { return world().origin; }
    void setPosition(Vec3 world);
    Quat rotation() const { return world().rotation; }
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    Vec3 localEulerAngles() const { return localRotation.get().eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { localRotation = Quat::euler(degrees); }
    Vec3 lossyScale() const { return world().scale; }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    // Turns so that forward points at `target`.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
    // Rotates by Euler degrees about local (self) or world axes.
    void rotate(Vec3 eulerDegrees, bool worldSpace = false);
    void translate(Vec3 delta, bool worldSpace = false);

    Vec3 transformPoint(Vec3 local) const;          // local point to world
    Vec3 inverseTransformPoint(Vec3 world) const;   // world point to local
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    // The world pose as a frame: origin and the images of the local axes (scaled), which
    // carry any shear a rotated child of a stretched parent has.
    // Each vector of the frame is followed by a spare float, which stays 0, so that a child's
    // pose is worked out four lanes at a time and the frame reads as matrix columns.
    struct alignas(16) WorldPose {
        Vec3 origin;
        float spare0 = 0;
        Vec3 axisX;
        float spare1 = 0;
        Vec3 axisY;
        float spare2 = 0;
        Vec3 axisZ;
        float spare3 = 0;
        Quat rotation;
        Vec3 scale{1, 1, 1};
    };
    static_assert(offsetof(WorldPose, axisX) == 16 && offsetof(WorldPose, axisY) == 32 && offsetof(WorldPose, axisZ) == 48,
                  "the pose's frame vectors sit four floats apart");
    // The whole world pose at once, worked out as position() and the others are.
    const WorldPose& worldPose() const { return world(); }

private:
    friend class World;
    template <class V> friend class LocalPose;
    // This one and everything below it have a new world pose to work out.
    void moved();
    // The tree below this one changed: tells it and every transform above.
    void treeChanged();
    // Asked thousands of times a frame, mostly of a pose already worked out: the check is
    // inlined, the working out is not.
    const WorldPose& world() const { return stale_ ? workOutWorld() : world_; }
    const WorldPose& workOutWorld() const;
    Vec3 applyLinear(Vec3 v) const;

    // Laid out by use: what marking a subtree moved reads sits ahead of the poses.
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable bool stale_ = true;  // a stale transform's subtree is stale too
    std::uint64_t version_ = 1;
    std::uint64_t treeVersion_ = 0;

public:
    LocalPose<Vec3> localPosition{*this, {}};
    LocalPose<Quat> localRotation{*this, {}};
    LocalPose<Vec3> localScale{*this, {1, 1, 1}};

private:
    mutable WorldPose world_;
};

template <class V>
LocalPose<V>& LocalPose<V>::operator=(const V& v) {
    value_ = v;
    owner_.moved();
    return *this;
}

class GameObject {
    // Laid out by use: the flags every pass checks and the component list the UI walks sit
    // ahead of the transform's bookkeeping, the names last.
    World& world_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool removing_ = false;
    bool live_ = false;
    bool survives_ = false;
    int layer_ = 0;
    std::uint32_t rootSlot_ = 0;  // its index among the roots, while it is one
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;

public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    World& world() const { return world_; }
    Engine& engine() const;
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    ObjectRef ref() const { return ObjectRef(this); }

    std::string name;
    std::string tag;  // "Untagged" when none
    int layer() const { return layer_; }
    void setLayer(int layer);  // clamped to 0..31

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object and its subtree; components get their enabling/disabling hooks.
    void setActive(bool active);
    // This object or one above it is to be removed at the end of the frame (or has been).
    bool isBeingRemoved() const;
    // This object itself (not one above it) is marked to be removed.
    bool markedForRemoval() const { return removing_; }
    // Keeps this object's root and its subtree alive across scene changes.
    void markSurviveSceneChanges();
    bool survivesSceneChanges() const;

    // Adds a component of type T (registered or not); hooks run at once when active.
    template <class T> T* addComponent();
    // First component of type T (or derived), or null.
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    // First T on this object or below it (active objects only unless includeInactive).
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class ObjectRef;
    friend std::uint32_t& listSlot(GameObject& o, int) { return o.rootSlot_; }
    SlotTable<GameObject>::Id id_{};
};

}  // namespace platform
