// scopehunt: parses the command line, opens the preference store, loads the first scene and
// runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/launch_options.h"
#include "app/run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto options = parseLaunchOptions(args, [](const char* name) { return std::getenv(name); });
    if (!options) {
        std::fprintf(stderr, "scopehunt: %s\n", options.error().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(launchUsage().c_str(), stdout);
        return 0;
    }
    return runGame(*options);
}
