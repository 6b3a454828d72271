// The engine: owns the world, the clocks, the log, the random generator, the component
// registry, the waiting routines, scene loading, named messages and the systems that plug
// into the frame (physics, rendering, input, audio, UI).
//
// Frame order (runFrame), the one place it is written down:
//   1. clocks advance (real frame time capped, times the time scale in force, 0 while held:
//      time.h says who may set it); frame count + 1
//   2. systems: beginFrame (input and window events)
//   3. first activation (onStart) of every component due one
//   4. fixed steps while enough game time has gathered (none at time scale 0):
//        onFixedStep of components, then systems' fixedStep (the physics step),
//        then systems' afterFixedStep (contacts delivered)
//   5. first activation again (objects made during the steps)
//   6. onFrame of every component, in scene order
//   7. waiting routines whose wait is over, in start order
//   8. onLateFrame of every component
//   9. systems: render
//  10. GUI pass: onGui of every component, then systems' gui
//  11. end of frame: delayed and pending removals, then a requested scene load
// Components made during a frame get onCreate and onEnable at once, and onStart before
// their first onFrame (step 3 or 5 of the same or the next frame).
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/field_codec.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/result.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace platform {

class PreferenceStore;
class SceneLoader;

// A service that joins the frame at fixed points (physics world, renderer, input, audio, UI).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void beginFrame() {}
    virtual void fixedStep(float dt) {}
    virtual void afterFixedStep() {}
    virtual void render() {}
    virtual void gui() {}
    virtual void objectRemoved(GameObject& object) {}
    virtual void sceneLoaded() {}
};

// What the device tells about itself.
struct DeviceInfo {
    std::string uniqueIdentifier;  // stable per device, never a raw hardware id
    std::string languageName;      // "English", "Korean", ..., "Unknown"
};

// The file of an asset folder that lists its scenes, index 0 first; it marks a folder as one.
inline constexpr const char* kBuildOrderFile = "build-order";
// Whether `folder` is an asset folder, a folder holding a build-order; the failure says what
// it is instead ("no such folder", "not a folder", ...), for the caller to name it.
Status checkAssetFolder(const std::filesystem::path& folder);

struct EngineOptions {
    // The scene data; the program finds the installed one, tests and benchmarks use the source's.
    std::filesystem::path assetDir = SCOPEHUNT_ASSET_DIR;
    std::optional<std::uint32_t> seed;
    bool headless = true;
    // Headless frames are fixed steps of 1 / frameRate seconds of real time (runFrames).
    int frameRate = 60;
    bool echoLog = true;
    std::optional<DeviceInfo> device;  // tests set it; otherwise read from the system
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // Quits (onQuit) if not done yet and removes everything.
    ~Engine();

    World& world() { return *world_; }
    GameTime& time() { return time_; }
    const GameTime& time() const { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Registry& registry() { return registry_; }
    RoutineScheduler& routines() { return *routines_; }
    const DeviceInfo& device() const { return device_; }
    const EngineOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }
    // Distinguishes engines of one process (tests make many).
    std::uint64_t serial() const { return serial_; }

    // The preference store. An engine is made with one in memory (same form, gone with the
    // engine); setPrefs puts the store file in its place.
    PreferenceStore& prefs();
    void setPrefs(std::unique_ptr<PreferenceStore> store);

    // One whole frame (see the order above); `realDelta` is the real time since the last one.
    void runFrame(float realDelta);
    // Headless frames: exactly headlessFrameTime() of real time each.
    void runFrames(int count);
    // The real time of one headless frame: 1 / the options' frame rate.
    float headlessFrameTime() const { return headlessFrameTime_; }

    // --- scenes ---
    const std::vector<std::string>& buildOrder() const { return buildOrder_; }
    const std::string& activeSceneName() const { return activeScene_; }
    // Loads a scene by name at the end of this frame; an unknown name or bad data logs one line and keeps the current scene.
    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    // Loads now (start-up, tests); replaces the scene only when the whole file is good.
    Status loadSceneNow(const std::string& name);
    // Copies a template into the scene at its stored pose, or at `position`/`rotation`.
    GameObject* instantiate(const TemplateRef& templ, GameObject* parent = nullptr);
    GameObject* instantiate(const TemplateRef& templ, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    bool templateExists(const std::string& path);
    SceneLoader& loader() { return *loader_; }

    // --- named messages ---
    // Calls `method` on every component of `target` that declares it; no receiver is not an error.
    void sendMessage(GameObject& target, std::string_view method, const MessageArg& arg = {});

    // --- objects ---
    GameObject* createObject(std::string name, GameObject* parent = nullptr) { return world_->createObject(std::move(name), parent); }
    void remove(GameObject& object, float delay = 0) { world_->remove(object, delay); }
    void remove(Component& component) { world_->remove(component); }

    // --- app lifecycle ---
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Tells every component the app quits (once).
    void quit();
    // The app went to the background (true) or came back (false).
    void notifyBackground(bool paused);

    // --- state of the game's own that belongs to one engine ---
    // The one T of this engine, value-initialised on first use and gone with the engine, so two
    // engines of one process (tests, benchmarks) never share it and none outlives its engine.
    template <class T> T& state() {
        const std::type_index type(typeid(T));
        for (const OwnedState& s : states_)
            if (s.type == type) return *static_cast<T*>(s.value.get());
        states_.push_back({type, StatePtr(new T{}, [](void* p) { delete static_cast<T*>(p); })});
        return *static_cast<T*>(states_.back().value.get());
    }

    // --- systems ---
    template <class T> T* findSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    EngineSystem& addSystem(std::unique_ptr<EngineSystem> system);
    void notifyObjectRemoved(GameObject& object);

private:
    GameObject* instantiateWith(const TemplateRef& templ, GameObject* parent,
                                const std::function<void(GameObject&)>& place);
    void runFixedSteps();
    void endFrame();
    void readBuildOrder();

    EngineOptions options_;
    std::uint64_t serial_;
    Log log_;
    GameTime time_;
    Random random_;
    Registry registry_;
    DeviceInfo device_;
    std::unique_ptr<PreferenceStore> prefs_;
    using StatePtr = std::unique_ptr<void, void (*)(void*)>;
    struct OwnedState {
        std::type_index type;
        StatePtr value;
    };
    std::vector<OwnedState> states_;  // declared before the world: it goes after it, so a component may read it to its end
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneLoader> loader_;
    std::vector<std::string> buildOrder_;
    std::string activeScene_;
    std::optional<std::string> pendingScene_;
    double fixedAccumulator_ = 0;
    float headlessFrameTime_;
    bool quitRequested_ = false;
    bool quitDone_ = false;
};

}  // namespace platform

#include "platform/core/templates.h"
