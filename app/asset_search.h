// Where the program finds its scene data: a folder the player names, else the one installed
// beside the program, else the source folder it was built from (a build run from its tree).
#pragma once
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/core/result.h"

// The places to look, in the order they are tried.
struct AssetSearch {
    std::optional<std::filesystem::path> option;       // --assets DIR
    std::optional<std::filesystem::path> environment;  // SCOPEHUNT_ASSETS
    std::optional<std::filesystem::path> executable;   // the running program's file
    std::filesystem::path sourceFolder;                // the assets of the tree it was built from
};

// This process's places: `option` (--assets), SCOPEHUNT_ASSETS looked up in `environment`
// (empty counts as unset), the running program's file and the compiled-in source folder.
AssetSearch processAssetSearch(const std::optional<std::filesystem::path>& option,
                               const std::function<const char*(const char*)>& environment);

// The first asset folder of `search`, absolute. A folder named by the option or the environment
// must be one: otherwise the failure names it and says why. The installed place
// (SCOPEHUNT_INSTALLED_ASSETS from the program's folder) and the source folder are passed over
// when they hold none; with neither, the failure names both.
platform::Result<std::filesystem::path> findAssetFolder(const AssetSearch& search);
