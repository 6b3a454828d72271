#include "app/run.h"

#include <cstdio>

#include "game/component_table.h"
#include "platform/core/core.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/net/net.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "platform/window/window.h"
#include "platform/gui/gui.h"
#include "platform/ui/ui.h"
#include "platform/uibridge/uibridge.h"

namespace {

bool startScene(platform::Engine& engine, const LaunchOptions& options) {
    std::string first;
    if (options.scene) first = *options.scene;
    else if (!engine.buildOrder().empty()) first = engine.buildOrder().front();
    if (first.empty()) {
        std::fprintf(stderr, "scopehunt: the build order (assets/build-order) names no scene\n");
        return false;
    }
    return engine.loadSceneNow(first).ok();
}

void runHeadless(platform::Engine& engine, const LaunchOptions& options) {
    for (long long frame = 0; !engine.quitRequested() && (!options.frames || frame < *options.frames); ++frame)
        engine.runFrame(platform::Engine::kHeadlessFrameTime);
}

// The systems every run has; the device-bound ones stay silent and blank when headless. The
// order is the frame's: input first, the bridge after the overlay whose pass it draws.
void installSystems(platform::Engine& engine, bool headless) {
    platform::installInput(engine);
    platform::installPhysics(engine);
    platform::installAudio(engine, headless);
    platform::installRenderer(engine, headless);
    engine.addSystem(std::make_unique<platform::UiSystem>(engine));
    engine.addSystem(std::make_unique<platform::GuiOverlay>(engine));
    platform::installUiBridge(engine);
    platform::installNet(engine, headless);
}

bool runWindow(platform::Engine& engine, const LaunchOptions& options) {
    platform::WindowOptions window;
    if (options.frames) window.frames = *options.frames;
    if (options.screenshot) window.screenshot = *options.screenshot;
    platform::Status run = platform::runWindowed(engine, window);
    if (!run) std::fprintf(stderr, "scopehunt: %s\n", run.error().c_str());
    return run.ok();
}

}  // namespace

int runGame(const LaunchOptions& options) {
    auto store = platform::PreferenceStore::open(options.dataDir);
    if (!store) {
        std::fprintf(stderr, "scopehunt: %s\n", store.error().c_str());
        return 1;
    }
    platform::EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    engineOptions.headless = options.headless;
    platform::Engine engine(engineOptions);
    if (options.logFile && !engine.log().openFile(*options.logFile)) {
        std::fprintf(stderr, "scopehunt: cannot open the log file %s\n", options.logFile->c_str());
        return 2;
    }
    engine.setPrefs(std::move(*store));
    registerComponents(engine.registry());
    installSystems(engine, options.headless);
    if (!startScene(engine, options)) return 1;
    bool ran = true;
    if (options.headless) runHeadless(engine, options);
    else ran = runWindow(engine, options);
    engine.quit();
    return ran ? 0 : 1;
}
