// The world: every live scene object and component, their lifecycle (creation, enabling,
// first activation, disabling, removal at the end of the frame) and the per-hook dispatch
// in scene order.
//
// Costs follow what is asked for, not the size of the world: components sit on lists kept
// in scene order (all of them, one per registered type, one per frame hook for the types
// that override it), so a hook pass visits only components that have the hook and finding
// components of a type visits only that type's; a removal leaves a hole that a later
// compaction closes, never a scan.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace platform {

class Engine;
class TypeInfo;

// Items in a fixed order where removal leaves a hole (null) and compact() closes the holes
// later; each item knows its index through listSlot(item, list). `Holder` is how the list
// keeps an item: a raw pointer observes it, a std::unique_ptr owns it (erase then destroys it).
template <class T, class Holder = T*>
class HoleList {
public:
    explicit HoleList(int list = 0) : list_(list) {}
    void add(Holder item) {
        listSlot(*item, list_) = static_cast<std::uint32_t>(items_.size());
        items_.push_back(std::move(item));
    }
    // Leaves a hole where `item` is; nothing when the list does not hold it there.
    void erase(T* item) {
        std::uint32_t i = listSlot(*item, list_);
        if (i >= items_.size() || raw(items_[i]) != item) return;
        items_[i] = nullptr;
        ++holes_;
    }
    // Closes the holes when they are at least half the list, so each removal costs O(1) on average.
    void compactIfSparse() {
        if (holes_ > 0 && holes_ * 2 >= items_.size()) compact();
    }
    void compact() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i]) continue;
            listSlot(*items_[i], list_) = static_cast<std::uint32_t>(kept);
            if (kept != i) items_[kept] = std::move(items_[i]);
            ++kept;
        }
        items_.resize(kept);
        holes_ = 0;
    }
    // The last item, dropping the holes behind it; null when there is none.
    T* back() {
        while (!items_.empty() && !items_.back()) {
            items_.pop_back();
            --holes_;
        }
        return items_.empty() ? nullptr : raw(items_.back());
    }
    std::size_t size() const { return items_.size(); }  // holes included
    std::size_t count() const { return items_.size() - holes_; }
    T* operator[](std::size_t i) const { return raw(items_[i]); }
    const std::vector<Holder>& items() const { return items_; }  // holes included

private:
    static T* raw(const Holder& h) {
        if constexpr (std::is_pointer_v<Holder>) return h;
        else return h.get();
    }
    std::vector<Holder> items_;
    std::size_t holes_ = 0;
    int list_;
};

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
    // Calls `hook` on every started, enabled, active component whose type overrides it, in
    // scene order; components added during the pass wait for the next one.
    void dispatch(Hook hook);
    // Calls fn on every live component (enabled or not) in scene order.
    void forEachComponent(const std::function<void(Component&)>& fn);

    // Live roots in scene order.
    const std::vector<GameObject*>& roots() const;
    // First active object with this name; "a/b" names a path from a root.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // First component of type T (or derived) on an active object, in scene order.
    // Both cost what they find: only the lists of types that are T are visited.
    template <class T> T* findComponent() const;
    template <class T> std::vector<T*> findComponents() const;
    // Calls fn(T&) on each component findComponents<T>() would return, in the same order,
    // without building the list; fn must not add, remove, enable or disable anything.
    template <class T, class Fn> void forEachFound(Fn&& fn) const;

    GameObject* resolve(SlotTable<GameObject>::Id id) const { return objects_.get(id); }
    Component* resolve(SlotTable<Component>::Id id) const { return components_.get(id); }
    const std::shared_ptr<WorldLink>& link() const { return link_; }
    std::size_t componentCount() const { return order_.count(); }

private:
    struct Delayed {
        ObjectRef object;
        double at;
    };
    struct TypeBucket {
        const TypeInfo* type;
        HoleList<Component> list{Component::kTypeList};
    };
    // Which type buckets hold components that are some C++ type: filled in as buckets appear,
    // each decided once by one live component of the bucket.
    struct TypeQuery {
        std::size_t seen = 0;                 // buckets looked at so far
        std::vector<std::size_t> undecided;   // buckets that were empty when looked at
        std::vector<const TypeBucket*> matching;
    };
    using Probe = bool (*)(Component&);
    struct PendingStart {
        std::uint64_t seq;
        SlotTable<Component>::Id id;
        bool operator>(const PendingStart& o) const { return seq > o.seq; }
    };
    static bool findable(const Component& c);
    const std::vector<const TypeBucket*>& bucketsOf(std::type_index type, Probe probe) const;
    // Takes each found component in turn; null: only the first is wanted.
    struct Sink {
        void* context;
        void (*take)(void* context, Component& c);
    };
    // The findable components of the type handed to `out` in scene order, or only the first
    // (returned) when `out` is null.
    Component* collect(std::type_index type, Probe probe, const Sink* out) const;
    static Component* collectOne(const HoleList<Component>& list, const Sink* out);
    // How many components the buckets of the type hold at most (for reserving room).
    std::size_t bucketTotal(std::type_index type, Probe probe) const;
    void goLive(Component& c);
    void leaveLists(Component& c);
    void queueStart(Component& c);
    void addRoot(GameObject& object);
    void compactLists(bool always);
    GameObject* makeObject(std::string name, GameObject* parent, bool live);
    void makeLive(GameObject& object);
    void activate(Component& c);     // creation (once) and enabling, when due
    void deactivate(Component& c);   // disabling, when enabled
    void refreshActive(GameObject& object, bool parentActive);
    void destroyTree(GameObject& object);
    void destroyComponent(Component& c);
    void unlink(GameObject& object);
    // Depth-first over active objects in scene order until fn returns true.
    void visitActive(const std::function<bool(GameObject&)>& fn) const;
    bool visitActive(GameObject& object, const std::function<bool(GameObject&)>& fn) const;

    Engine& engine_;
    std::shared_ptr<WorldLink> link_;
    SlotTable<GameObject> objects_;
    SlotTable<Component> components_;
    std::vector<std::unique_ptr<GameObject>> owned_;  // every object, indexed by its slot
    mutable HoleList<GameObject> roots_;               // live roots in scene order
    HoleList<Component> order_{Component::kOrderList};  // live components in scene order
    HoleList<Component> hooks_[kHookCount] = {HoleList<Component>(Component::kFirstHookList + 0),
                                              HoleList<Component>(Component::kFirstHookList + 1),
                                              HoleList<Component>(Component::kFirstHookList + 2),
                                              HoleList<Component>(Component::kFirstHookList + 3)};
    std::unordered_map<const TypeInfo*, std::unique_ptr<TypeBucket>> buckets_;
    std::vector<const TypeBucket*> bucketOrder_;        // in the order the types first went live
    mutable std::unordered_map<std::type_index, TypeQuery> queries_;
    std::vector<PendingStart> pendingStarts_;           // a min-heap on scene order
    std::uint64_t nextSeq_ = 1;
    int passes_ = 0;  // hook passes running: lists are not compacted under them
    std::vector<ObjectRef> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    std::vector<Delayed> delayed_;
};

}  // namespace platform
