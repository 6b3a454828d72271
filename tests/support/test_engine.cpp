/*
 * Builds headless engines for tests and offers helpers that advance the game clock or read game
 * state. makeEngine turns the test options into engine options, registers the components, installs
 * the chosen systems and attaches a preference store last. The seed is fixed, so it does not vary
 * between runs.
 */
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include "game/component_table.h"
#include "game/save/save.h"
#include "platform/prefs/prefs.h"
#include "platform/systems/systems.h"

namespace testing_support {

std::unique_ptr<platform::Engine> makeEngine(const TestEngineOptions& options) {
    platform::EngineOptions eo;
    eo.assetDir = options.assetDir;
    eo.echoLog = false;
    eo.seed = 1234;
    eo.frameRate = options.frameRate;
    eo.device = platform::DeviceInfo{options.deviceId, options.language};
    auto engine = std::make_unique<platform::Engine>(eo);
    registerComponents(engine->registry());
    platform::SystemChoice choice;
    // The factory needs a live engine to work on, so it is called after the engine is made and
    // before the systems go in.
    if (options.events) choice.events = options.events(*engine);
    choice.physics = options.physics;
    choice.audio = options.audio;
    choice.renderer = options.renderer;
    choice.adNetwork.fillRate = options.adFillRate;
    choice.http = options.http;
    (void)platform::installSystems(*engine, std::move(choice));  // headless: nothing can fail
    if (!options.dataDir.empty()) {
        auto store = platform::PreferenceStore::open(options.dataDir);
        if (store) engine->setPrefs(std::move(*store));
    }
    return engine;
}

void runGameSeconds(platform::Engine& engine, double seconds) {
    double until = engine.time().time + seconds;
    // A held clock (a pause, a game over) would never get there: give up after ten seconds of
    // frames without the clock moving, and say so.
    double last = engine.time().time;
    // The small tolerance absorbs rounding in the summed frame times; without it a clock a hair
    // short of the target would cost one more frame. The stall count restarts whenever the clock
    // moves, so only more than 600 still frames in a row fail.
    for (int stalled = 0; engine.time().time < until - 1e-9;) {
        engine.runFrames(1);
        stalled = engine.time().time > last ? 0 : stalled + 1;
        last = engine.time().time;
        if (stalled > 600) {
            ADD_FAILURE() << "the game clock stands still at " << last << " s, " << until - last << " s short";
            return;
        }
    }
}

int liveRootsNamed(platform::Engine& engine, const std::string& name) {
    int n = 0;
    for (platform::GameObject* root : engine.world().roots()) n += root->name == name && !root->isBeingRemoved();
    return n;
}

// Gold is set to -1 first so that a live value cannot pass for a stored one: if loading leaves the
// field alone, -1 comes back.
int storedGold(DataManager& data) {
    data.gameData.gold = -1;
    data.LoadData();
    return data.gameData.gold;
}

std::filesystem::path testData(const std::string& dir) {
    return std::filesystem::path(SCOPEHUNT_TEST_SOURCE_DIR) / dir / "data";
}

}  // namespace testing_support
