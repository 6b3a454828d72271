// Every scene and template the game ships loads as scene data and is written in the one
// file layout (scripts/scenefmt.py), so a broken or hand-mangled file fails here, not in play.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/core/scene_loader.h"
#include "platform/render/renderer.h"
#include "support/test_engine.h"
#include "support/window_probe_run.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = SCOPEHUNT_ASSET_DIR;

std::unique_ptr<platform::Engine> engineWithStore(testing_support::TempDir& dir) {
    testing_support::TestEngineOptions o;
    o.dataDir = dir.path();
    o.audio = o.renderer = true;
    auto engine = testing_support::makeEngine(o);
    return engine;
}

TEST(AssetFiles, EverySceneLoadsAndRunsAFrame) {
    int scenes = 0;
    for (const auto& entry : fs::directory_iterator(kAssets / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        testing_support::TempDir dir;
        auto engine = engineWithStore(dir);
        platform::Status loaded = engine->loadSceneNow(name);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        engine->runFrames(2);
        ++scenes;
    }
    EXPECT_GT(scenes, 0) << "no scenes under " << kAssets;
}

TEST(AssetFiles, EveryTemplateBuilds) {
    testing_support::TempDir dir;
    auto engine = engineWithStore(dir);
    const fs::path root = kAssets / "templates";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        std::string path = fs::relative(entry.path(), root).replace_extension().generic_string();
        SCOPED_TRACE(path);
        EXPECT_NE(engine->instantiate(platform::TemplateRef{path}), nullptr);
    }
}

TEST(AssetFiles, AreInTheSceneFileLayout) {
    const fs::path script = fs::path(SCOPEHUNT_TEST_SOURCE_DIR) / ".." / "scripts" / "scenefmt.py";
    // Started with its own argument list: no shell reads the path.
    pid_t check = testing_support::spawn({"python3", script.string(), "--check"}, {}, false);
    ASSERT_GE(check, 0) << "python3 could not be started";
    EXPECT_EQ(testing_support::waitFor(check), 0) << "run scripts/scenefmt.py to lay the files out";
}

}  // namespace
