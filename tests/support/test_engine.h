// Engines for tests: silent log, a fixed device, an optional real preference store in a
// fresh temporary folder, and every component type of the game registered.
#pragma once
#include <filesystem>
#include <functional>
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
    int frameRate = 60;   // headless frames of 1/frameRate s, as --frame-rate sets them
    bool physics = true;  // with the physics world, as the game runs
    bool audio = false;     // the silent Audio system
    bool renderer = false;  // the null renderer (its 1280 x 720 screen then sizes input and the UI)
    // Share of ad requests the simulated ad network fills: none unless a test of the ads asks,
    // so an interstitial never covers another test's hunt.
    float adFillRate = 0;
    // Makes what stands where the window's event pump is in the game (scripted device events).
    std::function<std::unique_ptr<platform::EngineSystem>(platform::Engine&)> events;
    // The network's bounds and certificate bundle; a test never leaves this machine.
    platform::HttpOptions http = [] {
        platform::HttpOptions o;
        o.onlyLoopback = true;
        return o;
    }();
};

// An engine with every game component registered and the game's systems in the game's order
// (platform/systems), headless (no devices): input, the physics world, the UI, the GUI overlay,
// the ads, the bridge and the network (its browser only logs); audio and the null renderer when
// asked; the in-memory preference store unless `dataDir` is given.
std::unique_ptr<platform::Engine> makeEngine(const TestEngineOptions& options = {});

// Runs headless frames until the game clock has passed `seconds` more (a frozen clock stops
// after a bounded number of frames).
void runGameSeconds(platform::Engine& engine, double seconds);

// Runs headless frames until `done` holds, at most `limit` of them; the frames it ran.
template <class F>
int framesUntil(platform::Engine& engine, F done, int limit = 1200) {
    int n = 0;
    for (; !done() && n < limit; ++n) engine.runFrames(1);
    return n;
}

// Runs headless frames until `done` holds, at most `limit` of them; whether it came to hold.
template <class F>
bool runUntil(platform::Engine& engine, F done, int limit = 1200) {
    framesUntil(engine, done, limit);
    return done();
}

// Root objects called `name` that are not on their way out (bullets, dead bodies).
int liveRootsNamed(platform::Engine& engine, const std::string& name);

// The gold of the record as stored now (the live record is reloaded from the store).
int storedGold(DataManager& data);

// The test-data asset folder of a test folder (tests/<dir>/data).
std::filesystem::path testData(const std::string& dir);

}  // namespace testing_support
