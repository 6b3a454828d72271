// Scene objects and their transforms: name, tag, layer, active flags, hierarchy, components.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {

class World;

// Position, rotation and scale of a scene object, relative to its parent.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    // Re-parents; keeps the world pose when `keepWorld` (null makes it a root).
    void setParent(Transform* parent, bool keepWorld = true);
    // Child with this name, or a path "a/b/c" below this transform; null when none.
    Transform* find(std::string_view path) const;

    Vec3 localPosition{};
    Quat localRotation{};
    Vec3 localScale{1, 1, 1};

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    Vec3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { localRotation = Quat::euler(degrees); }
    Vec3 lossyScale() const;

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

private:
    friend class World;
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

class GameObject {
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
    World& world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    SlotTable<GameObject>::Id id_{};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool removing_ = false;
    bool live_ = false;
    bool survives_ = false;
    std::uint32_t rootSlot_ = 0;  // its index among the roots, while it is one
};

}  // namespace platform
