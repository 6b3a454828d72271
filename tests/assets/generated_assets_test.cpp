// Most of assets/ is written by the generators in scripts/, which are run by hand. Each one is
// run here into a temporary folder, its files put through scripts/scenefmt.py, and every file
// it writes must be in assets/ byte for byte: a generator changed and not run again, or a
// generated file edited by hand, fails here instead of drifting unseen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/test_engine.h"
#include "support/window_probe_run.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = SCOPEHUNT_ASSET_DIR;
const fs::path kScripts = fs::path(SCOPEHUNT_TEST_SOURCE_DIR) / ".." / "scripts";

constexpr const char* kGenerators[] = {"make-rig.py",   "make-quarry.py", "make-maps.py",   "make-missions.py",
                                       "make-menus.py", "make-armory.py", "make-decor.py",  "bake-lightmap.py",
                                       "draw-maps.py"};

std::optional<std::string> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs python3 with `args`, writing no bytecode beside the scripts; its exit code.
int runPython(std::vector<std::string> args) {
    args.insert(args.begin(), "python3");
    pid_t pid = testing_support::spawn(args, {"PYTHONDONTWRITEBYTECODE=1"}, false);
    return pid < 0 ? -1 : testing_support::waitFor(pid);
}

std::vector<fs::path> filesUnder(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), root));
    return files;
}

class Generator : public ::testing::TestWithParam<const char*> {};

TEST_P(Generator, WritesWhatAssetsHold) {
    testing_support::TempDir out;
    ASSERT_EQ(runPython({(kScripts / GetParam()).string(), "--out", out.path().string()}), 0)
        << GetParam() << " failed (or python3 could not be started)";
    const std::vector<fs::path> files = filesUnder(out.path());
    ASSERT_FALSE(files.empty()) << GetParam() << " wrote nothing under --out";
    std::vector<std::string> format = {(kScripts / "scenefmt.py").string()};
    for (const fs::path& f : files)
        if (f.extension() == ".json") format.push_back((out.path() / f).string());
    if (format.size() > 1) {
        ASSERT_EQ(runPython(format), 0) << "scripts/scenefmt.py failed";
    }
    for (const fs::path& f : files) {
        SCOPED_TRACE("assets/" + f.generic_string());
        std::optional<std::string> kept = bytesOf(kAssets / f);
        ASSERT_TRUE(kept) << GetParam() << " writes a file assets/ does not hold: run it and add the file";
        EXPECT_TRUE(*kept == bytesOf(out.path() / f)) << "differs from what " << GetParam() << " writes now: run it again";
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, Generator, ::testing::ValuesIn(kGenerators), [](const auto& info) {
    std::string name = info.param;
    name = name.substr(0, name.find('.'));
    std::erase(name, '-');
    return name;
});

}  // namespace
