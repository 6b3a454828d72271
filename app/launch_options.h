// The command line of the scopehunt program.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result.h"

struct LaunchOptions {
    bool headless = false;
    int frameRate = 60;                      // headless frames are fixed steps of 1/frameRate s
    std::optional<long long> frames;         // stop after this many frames
    std::optional<std::string> scene;        // go here after the first frame of build index 0
    std::filesystem::path dataDir;           // where the preference store lives
    std::optional<std::string> logFile;      // also write the log here
    std::optional<std::uint32_t> seed;       // fixed random seed
    std::optional<std::string> screenshot;   // window build: PNG of the last frame
    bool autoplay = false;                   // the bot plays through the input path
    std::optional<long long> hunts;          // with autoplay: end the run once the bot has played this many
    // --assets: the scene data folder; main puts the folder its search found here (asset_search.h),
    // and a run without one uses the source folder, as tests do.
    std::optional<std::filesystem::path> assets;
    bool help = false;
};

// Usage text for --help.
std::string launchUsage();
// Parses argv (without the program name); `environment` looks up XDG_DATA_HOME and HOME.
platform::Result<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args,
                                                   const std::function<const char*(const char*)>& environment);
