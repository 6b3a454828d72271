// Engines for tests: silent log, a fixed device, an optional real preference store in a
// fresh temporary folder, and every component type of the game registered.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/core.h"
#include "platform/net/http.h"
#include "tests/platform/temp_dir.h"

class DataManager;

namespace testing_support {

using TempDir = ::TempDir;

struct TestEngineOptions {
    std::filesystem::path assetDir = SCOPEHUNT_ASSET_DIR;
    std::filesystem::path dataDir;  // empty: no preference store
    std::string language = "English";
    std::string deviceId = "3fa9c1d2e4b5a6978877665544332211";
    bool physics = true;  // with the physics world, as the game runs
    platform::HttpOptions http;  // the network's bounds and certificate bundle
};

// An engine with every game component registered, the Input system with no devices, the UI system,
// the GUI overlay and the bridge between them, the network (headless browser), and the physics
// world unless told otherwise; no renderer unless a test installs one.
std::unique_ptr<platform::Engine> makeEngine(const TestEngineOptions& options = {});

// Runs headless frames until the game clock has passed `seconds` more (a frozen clock stops
// after a bounded number of frames).
void runGameSeconds(platform::Engine& engine, double seconds);

// Root objects called `name` that are not on their way out (bullets, dead bodies).
int liveRootsNamed(platform::Engine& engine, const std::string& name);

// The gold of the record as stored now (the live record is reloaded from the store).
int storedGold(DataManager& data);

// The test-data asset folder of a test folder (tests/<dir>/data).
std::filesystem::path testData(const std::string& dir);

}  // namespace testing_support
