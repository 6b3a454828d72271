#include "app/run.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/autoplay.h"
#include "game/component_table.h"
#include "platform/core/core.h"
#include "platform/core/scene_loader.h"
#include "platform/prefs/prefs.h"
#include "platform/systems/systems.h"

namespace {

// Whether the run can start: the build order names a first scene and the --scene asked for
// exists. Checked before any system starts, so a bad name never opens a window.
bool canStart(platform::Engine& engine, const LaunchOptions& options) {
    if (engine.buildOrder().empty()) {
        std::fprintf(stderr, "scopehunt: the build order (assets/build-order) names no scene\n");
        return false;
    }
    if (options.scene && !engine.loader().sceneExists(*options.scene)) {
        // The log echoes to the terminal too: one line in both places.
        engine.log().write("cannot load scene '" + *options.scene + "': no such scene (scenes/" + *options.scene + ".json)");
        return false;
    }
    return true;
}

// The game always starts in the first scene of the build order, whose survivors (the data
// manager with the record, the first-run step, the weapon catalogue) every later scene needs.
// A scene named on the command line is loaded at the end of that first frame, once the
// record is open, as if the game had gone there itself.
bool startScene(platform::Engine& engine, const LaunchOptions& options) {
    const std::string& first = engine.buildOrder().front();
    if (!engine.loadSceneNow(first).ok()) return false;
    if (options.scene && *options.scene != first) engine.loadScene(*options.scene);
    return true;
}

void runHeadless(platform::Engine& engine, const LaunchOptions& options) {
    for (long long frame = 0; !engine.quitRequested() && (!options.frames || frame < *options.frames); ++frame)
        engine.runFrame(engine.headlessFrameTime());
}

bool runWindow(platform::Engine& engine) {
    platform::Status run = platform::runWindowed(engine);
    if (!run) std::fprintf(stderr, "scopehunt: %s\n", run.error().c_str());
    return run.ok();
}

// Every run has the same systems in the same order (platform/systems); the window build opens
// its window among them, --headless has their null devices.
bool installSystems(platform::Engine& engine, const LaunchOptions& options) {
    platform::SystemChoice choice;
    choice.headless = options.headless;
    // A run without devices is a check of the game, not a player's: its downloads stay on this
    // machine and fail at once.
    choice.http.onlyLoopback = options.headless;
    if (!options.headless) {
        platform::WindowOptions window;
        if (options.frames) window.frames = *options.frames;
        if (options.screenshot) window.screenshot = *options.screenshot;
        choice.window = window;
    }
    platform::Status installed = platform::installSystems(engine, std::move(choice));
    if (!installed) std::fprintf(stderr, "scopehunt: %s\n", installed.error().c_str());
    return installed.ok();
}

// Whether `log` names the store's file or one of SQLite's files beside it: appending log text
// there would write into the player's save.
bool isStoreFile(const std::filesystem::path& log, const std::filesystem::path& store) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path logPath = fs::weakly_canonical(log, ec);
    if (ec) return false;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path file = store.string() + suffix;
        std::error_code same;
        if (fs::equivalent(log, file, same) || fs::weakly_canonical(file, same) == logPath) return true;
    }
    return false;
}

}  // namespace

int runGame(const LaunchOptions& options, const std::function<void(platform::Engine&)>& atEnd) {
    // A file-size limit (ulimit -f) is a failed write like a full disk, reported by the write,
    // not a signal that ends the game.
    std::signal(SIGXFSZ, SIG_IGN);
    auto store = platform::PreferenceStore::open(options.dataDir);
    if (!store) {
        std::fprintf(stderr, "scopehunt: %s\n", store.error().c_str());
        return 1;
    }
    platform::EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    engineOptions.headless = options.headless;
    engineOptions.frameRate = options.frameRate;
    if (options.assets) engineOptions.assetDir = *options.assets;
    platform::Engine engine(engineOptions);
    if (options.logFile && isStoreFile(*options.logFile, (*store)->file())) {
        std::fprintf(stderr, "scopehunt: the log file %s is the preference store; give another file\n",
                     options.logFile->c_str());
        return 2;
    }
    if (options.logFile && !engine.log().openFile(*options.logFile)) {
        std::fprintf(stderr, "scopehunt: cannot open the log file %s\n", options.logFile->c_str());
        return 2;
    }
    engine.log().write("scene data: " + engine.options().assetDir.string());
    engine.setPrefs(std::move(*store));
    registerComponents(engine.registry());
    if (!canStart(engine, options)) return 1;
    if (!installSystems(engine, options)) return 1;
    if (options.autoplay) installAutoplay(engine, {options.hunts, options.hunts.has_value()});
    if (!startScene(engine, options)) return 1;
    bool ran = true;
    if (options.headless) runHeadless(engine, options);
    else ran = runWindow(engine);
    if (atEnd) atEnd(engine);
    engine.quit();
    return ran ? 0 : 1;
}
