// Component: the base of every behaviour attached to a scene object. The engine calls its
// hooks at fixed points of the frame (see engine.h for the order).
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {

class Engine;
class GameObject;
class Transform;
class TypeInfo;
class Routine;
struct Contact;

// The hooks the world calls every frame or step, each from a list of only the components
// whose type overrides it.
enum class Hook : unsigned { FixedStep, Frame, LateFrame, Gui };
inline constexpr int kHookCount = 4;
inline constexpr unsigned hookBit(Hook h) { return 1u << static_cast<unsigned>(h); }
inline constexpr unsigned kAllHooks = (1u << kHookCount) - 1;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The scene object this component is attached to.
    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    // The engine running the scene.
    Engine& engine() const;
    // Registered type (name, fields, messages).
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    // Enables or disables; the enabling and disabling hooks run when the object is active.
    void setEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Whether the component has been removed or is to be removed at the end of the frame.
    bool isBeingRemoved() const { return removing_; }
    // Its place in scene order (later components have larger numbers); 0 until it goes live.
    std::uint64_t sceneOrder() const { return seq_; }

    // First component of type T on the same object, or null.
    template <class T> T* getComponent() const;

    // Starts a waiting routine owned by this component; it ends with the component.
    void startRoutine(Routine routine);
    // Ends every waiting routine this component started.
    void stopAllRoutines();

    // Writes one line to the game's log.
    void log(std::string_view line) const;

    // --- hooks; the engine calls these, components override what they need ---
    virtual void onCreate() {}       // right after the component is made (when its object is active)
    virtual void onEnable() {}       // each time it becomes enabled and active
    virtual void onStart() {}        // once, before its first per-frame call
    virtual void onFixedStep() {}    // each physics step
    virtual void onFrame() {}        // each frame
    virtual void onLateFrame() {}    // each frame, after every onFrame and the waiting routines
    virtual void onGui() {}          // the immediate-mode overlay pass
    virtual void onDisable() {}      // each time it stops being enabled and active
    virtual void onRemoving() {}     // once, when it alone is marked for removal (it goes at the frame's end)
    virtual void onRemove() {}       // once, when removed
    virtual void onQuit() {}         // the app is quitting
    virtual void onBackground(bool paused) {}  // the app goes to the background (true) or returns (false)
    virtual void onCollisionBegin(const Contact& contact) {}  // after the physics step
    virtual void onTriggerBegin(const Contact& contact) {}
    virtual void onTriggerEnd(const Contact& contact) {}

private:
    friend class World;
    friend class RoutineScheduler;
    template <class T> friend class Ref;
    friend std::uint32_t& listSlot(Component& c, int list) { return c.slots_[list]; }
    // The scene lists a live component sits on: every component, its type's, one per hook.
    static constexpr int kOrderList = 0, kTypeList = 1, kFirstHookList = 2;
    static constexpr int kListCount = kFirstHookList + kHookCount;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    SlotTable<Component>::Id id_{};
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;       // committed to the world (scene data applied, hooks may run)
    bool removing_ = false;
    bool enableCalled_ = false;  // the enabling hook ran and the disabling one has not yet
    bool ownsRoutines_ = false;  // it started a waiting routine once: its removal ends them
    std::uint64_t seq_ = 0;                  // its place in scene order, given when it goes live
    std::uint32_t slots_[kListCount] = {};   // its index in each scene list it sits on
};

}  // namespace platform
