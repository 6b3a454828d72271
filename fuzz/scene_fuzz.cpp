// Scene and template files: the input is loaded as a scene and as a template by a fresh loader
// (templates are cached per loader), then the staged objects are thrown away, as after a failed
// load. The game's own templates are reachable under "game/".
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "fuzz/fuzz.h"
#include "game/component_table.h"
#include "platform/core/core.h"
#include "platform/core/scene_loader.h"

namespace fs = std::filesystem;

namespace {

// A scratch asset folder for this process, removed at exit.
struct Assets {
    fs::path root;
    Assets() {
        std::string pattern = (fs::temp_directory_path() / "scopehunt-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        fs::create_directory_symlink(fs::path(SCOPEHUNT_ASSET_DIR) / "templates", root / "templates" / "game");
    }
    ~Assets() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

platform::Engine& engineFor(const fs::path& assets) {
    static std::unique_ptr<platform::Engine> engine = [&] {
        platform::EngineOptions options;
        options.assetDir = assets;
        options.echoLog = false;
        options.seed = 1;
        options.device = platform::DeviceInfo{"fuzzfuzzfuzz", "English"};
        auto made = std::make_unique<platform::Engine>(options);
        registerComponents(made->registry());
        return made;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Assets assets;
    platform::Engine& engine = engineFor(assets.root);
    for (const char* file : {"scenes/fuzz.json", "templates/fuzz.json"})
        std::ofstream(assets.root / file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        platform::SceneLoader loader(engine);
        if (auto roots = loader.buildScene("fuzz")) engine.world().discard(*roots);
    }
    {
        platform::SceneLoader loader(engine);
        if (auto made = loader.buildTemplate("fuzz", nullptr)) engine.world().discard({*made});
    }
    engine.log().clear();
    return 0;
}
