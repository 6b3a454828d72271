#include "support/test_engine.h"

#include "game/component_table.h"
#include "game/save/save.h"
#include "platform/gui/gui.h"
#include "platform/physics/physics.h"
#include "platform/input/input.h"
#include "platform/net/net.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "platform/uibridge/uibridge.h"

namespace testing_support {

std::unique_ptr<platform::Engine> makeEngine(const TestEngineOptions& options) {
    platform::EngineOptions eo;
    eo.assetDir = options.assetDir;
    eo.echoLog = false;
    eo.seed = 1234;
    eo.device = platform::DeviceInfo{options.deviceId, options.language};
    auto engine = std::make_unique<platform::Engine>(eo);
    registerComponents(engine->registry());
    // In the game's order: input, the UI and the overlay, then the bridge that feeds and draws them.
    platform::installInput(*engine);
    engine->addSystem(std::make_unique<platform::UiSystem>(*engine));
    engine->addSystem(std::make_unique<platform::GuiOverlay>(*engine));
    if (options.physics) platform::installPhysics(*engine);
    platform::installUiBridge(*engine);
    platform::installNet(*engine, true, options.http);
    if (!options.dataDir.empty()) {
        auto store = platform::PreferenceStore::open(options.dataDir);
        if (store) engine->setPrefs(std::move(*store));
    }
    return engine;
}

void runGameSeconds(platform::Engine& engine, double seconds) {
    double until = engine.time().time + seconds;
    for (int n = 0; engine.time().time < until - 1e-9 && n < 100000; ++n) engine.runFrames(1);
}

int liveRootsNamed(platform::Engine& engine, const std::string& name) {
    int n = 0;
    for (platform::GameObject* root : engine.world().roots()) n += root->name == name && !root->isBeingRemoved();
    return n;
}

int storedGold(DataManager& data) {
    data.gameData.gold = -1;
    data.LoadData();
    return data.gameData.gold;
}

std::filesystem::path testData(const std::string& dir) {
    return std::filesystem::path(SCOPEHUNT_TEST_SOURCE_DIR) / dir / "data";
}

}  // namespace testing_support
