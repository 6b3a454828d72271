// scopehunt: parses the command line, finds the scene data, opens the preference store, loads
// the first scene and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/asset_search.h"
#include "app/launch_options.h"
#include "app/run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto environment = [](const char* name) -> const char* { return std::getenv(name); };
    auto options = parseLaunchOptions(args, environment);
    if (!options) {
        std::fprintf(stderr, "scopehunt: %s\n", options.error().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(launchUsage().c_str(), stdout);
        return 0;
    }
    // Before anything opens: a folder that is not scene data stops the program with one line.
    auto assets = findAssetFolder(processAssetSearch(options->assets, environment));
    if (!assets) {
        std::fprintf(stderr, "scopehunt: %s\n", assets.error().c_str());
        return 2;
    }
    options->assets = *assets;
    return runGame(*options);
}
