#include "support/test_engine.h"

#include <random>

#include "game/component_table.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"

namespace testing_support {

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("scopehunt-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::unique_ptr<platform::Engine> makeEngine(const TestEngineOptions& options) {
    platform::EngineOptions eo;
    eo.assetDir = options.assetDir;
    eo.echoLog = false;
    eo.seed = 1234;
    eo.device = platform::DeviceInfo{options.deviceId, options.language};
    auto engine = std::make_unique<platform::Engine>(eo);
    registerComponents(engine->registry());
    if (options.physics) platform::installPhysics(*engine);
    if (!options.dataDir.empty()) {
        auto store = platform::PreferenceStore::open(options.dataDir);
        if (store) engine->setPrefs(std::move(*store));
    }
    return engine;
}

std::filesystem::path testData(const std::string& dir) {
    return std::filesystem::path(SCOPEHUNT_TEST_SOURCE_DIR) / dir / "data";
}

}  // namespace testing_support
