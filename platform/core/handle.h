// Handles to scene objects and components that read as empty once the thing is removed,
// so "the target died" is a plain check and never a dangling pointer.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class GameObject;
class Component;
class World;
class Engine;

// Generation-checked slot table; a slot's generation moves on when its occupant leaves.
template <class T>
class SlotTable {
public:
    struct Id {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;  // 0 never names a live slot
    };
    Id insert(T* item) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({nullptr, 0});
        }
        Slot& s = slots_[index];
        s.item = item;
        s.generation = nextGeneration(s.generation);
        return {index, s.generation};
    }
    void erase(Id id) {
        if (get(id) == nullptr) return;
        slots_[id.index].item = nullptr;
        free_.push_back(id.index);
    }
    T* get(Id id) const {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.item : nullptr;
    }

private:
    struct Slot {
        T* item;
        std::uint32_t generation;
    };
    static std::uint32_t nextGeneration(std::uint32_t g) { return g + 1 == 0 ? 1 : g + 1; }
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

// Shared by a world and every handle into it, so a handle that outlives its world reads empty.
struct WorldLink {
    World* world = nullptr;
};

// A reference to a scene object; empty when never set or once the object is removed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const GameObject* object);  // null gives an empty reference
    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }
    bool operator==(const GameObject* o) const { return get() == o; }
    void reset() { *this = ObjectRef(); }

private:
    std::shared_ptr<WorldLink> link_;
    SlotTable<GameObject>::Id id_{};
};

// A reference to a component of type T; empty once the component or its object is removed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(const T* component);
    T* get() const;
    // The component while it lives in `engine`'s world, else null: a remembered component of
    // another engine of this process (tests make many) is never this one's.
    T* in(const Engine& engine) const;
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    void reset() { *this = Ref(); }

private:
    std::shared_ptr<WorldLink> link_;
    SlotTable<Component>::Id id_{};
};

}  // namespace platform
