// The world: every live scene object and component, their lifecycle (creation, enabling,
// first activation, disabling, removal at the end of the frame) and the per-hook dispatch
// in scene order.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace platform {

class Engine;
class TypeInfo;

class World {
public:
    explicit World(Engine& engine);
    ~World();
    Engine& engine() const { return engine_; }

    // A new live root object (or child of `parent`), active, with no components.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Attaches a made component; its creation and enabling hooks run at once when live and active.
    Component* attach(GameObject& object, std::unique_ptr<Component> component, const TypeInfo& type);

    // Staging for loads: objects and components that exist (handles resolve) but take no
    // calls and cannot be found until commit(); discard() drops them without any hook.
    GameObject* createStaged(std::string name, GameObject* parent);
    void commit(const std::vector<GameObject*>& roots);
    void discard(const std::vector<GameObject*>& roots);

    // Removes the object and its subtree at the end of this frame (or after `delay` seconds of game clock).
    void remove(GameObject& object, float delay = 0);
    void remove(Component& component);
    // Processes removals that are due; runs at the end of each frame.
    void processRemovals();
    // Removes every object not marked to survive scene changes, at once.
    void removeAllButSurvivors();
    // Removes everything, at once (shutdown).
    void removeAll();

    void setActive(GameObject& object, bool active);
    // Moves `object` under `parent` (null: to the roots), keeping its local pose.
    void reparent(GameObject& object, GameObject* parent);
    void setEnabled(Component& component, bool enabled);

    // Gives first activation to every enabled, active component that has not had it.
    void startPending();
    // Calls `hook` on every started, enabled, active component, in scene order; components
    // added during the pass wait for the next one.
    void dispatch(void (Component::*hook)());
    // Calls fn on every live component (enabled or not) in scene order.
    void forEachComponent(const std::function<void(Component&)>& fn);

    const std::vector<GameObject*>& roots() const { return roots_; }
    // First active object with this name; "a/b" names a path from a root.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // First component of type T (or derived) on an active object, in scene order.
    template <class T> T* findComponent() const;
    template <class T> std::vector<T*> findComponents() const;

    GameObject* resolve(SlotTable<GameObject>::Id id) const { return objects_.get(id); }
    Component* resolve(SlotTable<Component>::Id id) const { return components_.get(id); }
    const std::shared_ptr<WorldLink>& link() const { return link_; }
    std::size_t componentCount() const { return order_.size(); }

private:
    struct Delayed {
        ObjectRef object;
        double at;
    };
    GameObject* makeObject(std::string name, GameObject* parent, bool live);
    void makeLive(GameObject& object);
    void activate(Component& c);     // creation (once) and enabling, when due
    void deactivate(Component& c);   // disabling, when enabled
    void refreshActive(GameObject& object, bool parentActive);
    void destroyTree(GameObject& object);
    void destroyComponent(Component& c);
    void unlink(GameObject& object);
    void compactOrder();
    // Depth-first over active objects in scene order until fn returns true.
    void visitActive(const std::function<bool(GameObject&)>& fn) const;
    bool visitActive(GameObject& object, const std::function<bool(GameObject&)>& fn) const;

    Engine& engine_;
    std::shared_ptr<WorldLink> link_;
    SlotTable<GameObject> objects_;
    SlotTable<Component> components_;
    std::vector<std::unique_ptr<GameObject>> owned_;  // every object, indexed by its slot
    std::vector<GameObject*> roots_;                  // live roots in scene order
    std::vector<Component*> order_;                   // live components in scene order
    std::vector<ObjectRef> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    std::vector<Delayed> delayed_;
    bool orderDirty_ = false;
};

}  // namespace platform
