/*
 * Runs the game by advancing the clocks and then calling systems, components and waiting routines
 * in a fixed order each frame. Scenes and templates take the same path: the loader builds the
 * objects apart from the world, and only a successful build is committed to it, which is when
 * their hooks may run. Scene requests made during a frame are held in pendingScene_ until its end,
 * so objects are not replaced while hooks are being dispatched. Failed loads go to the log and
 * leave the current world in place.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <stdexcept>

#include "platform/core/scene_loader.h"
#include "platform/prefs/prefs.h"
#include "platform/system/system.h"

namespace platform {

namespace {
// Atomic, so engines made on different threads still get different numbers.
std::atomic<std::uint64_t> nextEngineSerial{1};
constexpr int kMaxFixedStepsPerFrame = 50;

DeviceInfo readDevice() { return {deviceUniqueIdentifier(), osLanguageName()}; }

// Checked before anything is built: a frame rate below 1 has no frame time.
EngineOptions checked(EngineOptions options) {
    if (options.frameRate < 1)
        throw std::invalid_argument("engine: the headless frame rate must be at least 1 frame a second, not " +
                                    std::to_string(options.frameRate));
    return options;
}

// SQLite opens an in-memory database unless memory itself has run out; then nothing can run.
std::unique_ptr<PreferenceStore> memoryStore() {
    auto store = PreferenceStore::inMemory();
    if (!store) throw std::runtime_error("engine: " + store.error());
    return std::move(*store);
}
}  // namespace

Status checkAssetFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    // A missing path is singled out first, because fs::exists is also false when the status could
    // not be read at all.
    if (status.type() == fs::file_type::not_found) return fail("no such folder");
    if (!fs::exists(status)) return fail("cannot be read (" + ec.message() + ")");
    if (!fs::is_directory(status)) return fail("not a folder");
    if (!fs::is_regular_file(fs::status(folder / kBuildOrderFile, ec)))
        return fail(std::string("not an asset folder (no ") + kBuildOrderFile + " in it)");
    return {};
}

Engine::Engine(EngineOptions options)
    : options_(checked(std::move(options))),
      serial_(nextEngineSerial++),
      device_(options_.device ? *options_.device : readDevice()),
      prefs_(memoryStore()),
      routines_(std::make_unique<RoutineScheduler>(*this)),
      world_(std::make_unique<World>(*this)),
      loader_(std::make_unique<SceneLoader>(*this)),
      headlessFrameTime_(1.0f / static_cast<float>(options_.frameRate)) {
    // The options were checked while the first member was initialised, so the frame-time division
    // never sees a zero rate. Without a seed the generator keeps its own starting state.
    log_.setEcho(options_.echoLog);
    if (options_.seed) random_.seed(*options_.seed);
    readBuildOrder();
}

Engine::~Engine() {
    // Order matters: onQuit runs while all components still exist, and the world goes before the
    // routines and systems, which therefore outlast the components' teardown.
    quit();
    world_->removeAll();
    loader_.reset();
    world_.reset();
    routines_.reset();
    systems_.clear();
}

PreferenceStore& Engine::prefs() { return *prefs_; }

void Engine::setPrefs(std::unique_ptr<PreferenceStore> store) {
    // A null store is replaced by an empty in-memory one, so prefs() always has something to
    // return. References obtained from prefs() earlier become invalid.
    prefs_ = store ? std::move(store) : memoryStore();
}

void Engine::readBuildOrder() {
    std::ifstream in(options_.assetDir / kBuildOrderFile);
    std::string line;
    while (std::getline(in, line)) {
        // Cuts trailing white space, including the carriage return of a CRLF file. Blank lines and
        // lines whose first character is '#' take no index, so build indexes count scene names
        // only.
        line.erase(std::find_if(line.rbegin(), line.rend(), [](unsigned char c) { return !std::isspace(c); }).base(),
                   line.end());
        if (!line.empty() && line.front() != '#') buildOrder_.push_back(line);
    }
}

void Engine::runFrame(float realDelta) {
    // The cap limits the deltas but not unscaledTime. With a maximum of 0.25 and a time scale of
    // 0.5, a 2-second stall gives an unscaled delta of 0.25 and a delta of 0.125, while
    // unscaledTime grows by 2.
    float capped = std::clamp(realDelta, 0.0f, time_.maximumDeltaTime);
    time_.frameCount++;
    time_.unscaledDeltaTime = capped;
    time_.unscaledTime += realDelta;
    time_.deltaTime = capped * time_.timeScale();
    time_.time += time_.deltaTime;

    for (auto& s : systems_) s->beginFrame();
    world_->startPending();
    runFixedSteps();
    world_->startPending();
    world_->dispatch(Hook::Frame);
    routines_->resumeDue();
    world_->dispatch(Hook::LateFrame);
    for (auto& s : systems_) s->render();
    world_->dispatch(Hook::Gui);
    for (auto& s : systems_) s->gui();
    endFrame();
}

void Engine::runFrames(int count) {
    // The quit request is tested between frames, so a frame that has begun runs to its end.
    for (int i = 0; i < count && !quitRequested_; ++i) runFrame(headlessFrameTime_);
}

void Engine::runFixedSteps() {
    if (time_.timeScale() <= 0 || time_.fixedDeltaTime <= 0) return;
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ >= time_.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        float dt = time_.fixedDeltaTime;
        time_.inFixedStep = true;
        world_->dispatch(Hook::FixedStep);
        for (auto& s : systems_) s->fixedStep(dt);
        for (auto& s : systems_) s->afterFixedStep();
        time_.inFixedStep = false;
        fixedAccumulator_ -= dt;
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;  // fall behind rather than spiral
}

void Engine::endFrame() {
    world_->processRemovals();
    if (pendingScene_) {
        // The request is taken out before loading, so a scene requested by a hook during the load
        // survives as a new request for the next frame's end.
        std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        (void)loadSceneNow(name);
    }
}

void Engine::loadScene(const std::string& name) {
    if (!loader_->sceneExists(name)) {
        log_.write("cannot load scene '" + name + "': no such scene (scenes/" + name + ".json)");
        return;
    }
    // A later valid request in the same frame replaces this one; a rejected name leaves an earlier
    // request standing.
    pendingScene_ = name;
}

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildOrder_.size())) {
        log_.write("cannot load scene #" + std::to_string(buildIndex) + ": the build order has " +
                   std::to_string(buildOrder_.size()) + " scenes");
        return;
    }
    loadScene(buildOrder_[buildIndex]);
}

Status Engine::loadSceneNow(const std::string& name) {
    // Built before anything is removed, so bad data costs nothing. The name is set before the
    // commit, so hooks run by it already see the new active scene, and systems are told last.
    auto built = loader_->buildScene(name);
    if (!built) {
        log_.write("cannot load scene '" + name + "': " + built.error());
        return fail(built.error());
    }
    world_->removeAllButSurvivors();
    activeScene_ = name;
    world_->commit(*built);
    for (auto& s : systems_) s->sceneLoaded();
    return {};
}

bool Engine::templateExists(const std::string& path) { return loader_->templateExists(path); }

GameObject* Engine::instantiate(const TemplateRef& templ, GameObject* parent) {
    return instantiateWith(templ, parent, [](GameObject&) {});
}

GameObject* Engine::instantiate(const TemplateRef& templ, Vec3 position, Quat rotation, GameObject* parent) {
    return instantiateWith(templ, parent, [&](GameObject& copy) {
        copy.transform().setPosition(position);
        copy.transform().setRotation(rotation);
    });
}

GameObject* Engine::instantiateWith(const TemplateRef& templ, GameObject* parent,
                                    const std::function<void(GameObject&)>& place) {
    auto built = loader_->buildTemplate(templ.path, parent);
    if (!built) {
        log_.write("cannot copy template '" + templ.path + "': " + built.error());
        return nullptr;
    }
    place(**built);  // before any hook of the copy runs
    world_->commit({*built});
    return *built;
}

void Engine::sendMessage(GameObject& target, std::string_view method, const MessageArg& arg) {
    // The loop goes by index and asks for the size each turn, so it stays valid if a called
    // message adds a component to the target.
    const auto& comps = target.components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component& c = *comps[i];
        const MessageInfo* m = c.type().message(method);
        if (!m) continue;
        // Kinds must match exactly: an int is not converted for a Float parameter. A method
        // without a parameter accepts any argument. A mismatch skips that component only.
        bool fits = m->param == MessageInfo::Param::None ||
                    (m->param == MessageInfo::Param::Int && std::holds_alternative<int>(arg)) ||
                    (m->param == MessageInfo::Param::Float && std::holds_alternative<float>(arg)) ||
                    (m->param == MessageInfo::Param::Object && std::holds_alternative<ObjectRef>(arg));
        if (!fits) {
            log_.write("message '" + std::string(method) + "' to '" + target.name + "': " + c.type().name +
                       " takes an argument of another kind");
            continue;
        }
        m->call(c, arg);
    }
}

void Engine::quit() {
    if (quitDone_) return;
    // Set before the calls, so an onQuit that calls quit() again does not start a second round.
    quitDone_ = true;
    world_->forEachComponent([](Component& c) { c.onQuit(); });
}

void Engine::notifyBackground(bool paused) {
    world_->forEachComponent([paused](Component& c) { c.onBackground(paused); });
}

EngineSystem& Engine::addSystem(std::unique_ptr<EngineSystem> system) {
    // Systems are called in the order they were added, in every phase. The returned reference
    // stays valid as the list grows, because the list holds pointers.
    systems_.push_back(std::move(system));
    return *systems_.back();
}

void Engine::notifyObjectRemoved(GameObject& object) {
    for (auto& s : systems_) s->objectRemoved(object);
}

}  // namespace platform
