/*
 * Gathers the candidate asset folders into a plain struct, then picks one from that struct alone,
 * so the choice can be run on made-up places without touching the real environment or command
 * line.
 */
#include "app/asset_search.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/system/system.h"

namespace fs = std::filesystem;

namespace {

// A folder asked for by name: it is that one or none, never a quiet fallback to another.
platform::Result<fs::path> namedFolder(const char* source, const fs::path& folder) {
    // A relative folder is taken from the current directory, and dots are folded as text, without
    // following links: ../data given in /home/u becomes /home/data.
    const fs::path absolute = fs::absolute(folder).lexically_normal();
    platform::Status usable = platform::checkAssetFolder(absolute);
    if (!usable) return platform::fail(std::string(source) + " " + folder.string() + ": " + usable.error());
    return absolute;
}

}  // namespace

AssetSearch processAssetSearch(const std::optional<fs::path>& option,
                               const std::function<const char*(const char*)>& environment) {
    AssetSearch search;
    search.option = option;
    // The null test must come before the dereference. An unset place lets the search move on,
    // while a set one ends it, even in failure.
    if (const char* named = environment("SCOPEHUNT_ASSETS"); named && *named) search.environment = fs::path(named);
    search.executable = platform::executableFile();
    search.sourceFolder = SCOPEHUNT_ASSET_DIR;
    return search;
}

platform::Result<fs::path> findAssetFolder(const AssetSearch& search) {
    if (search.option) return namedFolder("--assets", *search.option);
    if (search.environment) return namedFolder("SCOPEHUNT_ASSETS", *search.environment);
    std::string installed = "(the program's folder is unknown)";
    if (search.executable) {
        // The file name is dropped before joining: /opt/g/bin/game with ../data, say, gives
        // /opt/g/data.
        const fs::path beside = (search.executable->parent_path() / SCOPEHUNT_INSTALLED_ASSETS).lexically_normal();
        if (platform::checkAssetFolder(beside)) return beside;
        installed = beside.string();
    }
    if (platform::checkAssetFolder(search.sourceFolder)) return fs::absolute(search.sourceFolder).lexically_normal();
    return platform::fail("no asset folder beside the program (" + installed + ") nor in the source folder (" +
                          search.sourceFolder.string() + "); name one with --assets DIR");
}
