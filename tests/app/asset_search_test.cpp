// Where the program finds its scene data: the folder the player names or nothing, else the one
// installed beside the program, else the source folder; and the real program refusing a folder
// that is not scene data before anything opens.
#include <gtest/gtest.h>

#include <fstream>

#include "app/asset_search.h"
#include "app/launch_options.h"
#include "support/program_run.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;

// A temporary tree with an installed program (prefix/bin/scopehunt), folders that are scene
// data (a build-order in them) and ones that are not.
class AssetSearchTest : public ::testing::Test {
protected:
    // Runs before each test, so a marker one test removes is back for the next. Folders come first
    // because an ofstream does not create missing parents. What sets the three usable folders
    // apart from "empty" is the build-order file; its text is not checked by these tests.
    void SetUp() override {
        for (const fs::path& folder : {installed(), named(), source(), root() / "empty"}) fs::create_directories(folder);
        for (const fs::path& folder : {installed(), named(), source()}) std::ofstream(folder / "build-order") << "start\n";
        std::ofstream(root() / "a-file") << "not a folder";
    }
    fs::path root() const { return dir_.path(); }
    // Just a path: no file is made here. The search needs it to work out the install's data
    // folder, which goes from prefix/bin over to prefix/share/scopehunt/assets.
    fs::path program() const { return root() / "prefix" / "bin" / "scopehunt"; }
    fs::path installed() const { return root() / "prefix" / "share" / "scopehunt" / "assets"; }
    fs::path named() const { return root() / "mine"; }
    fs::path source() const { return root() / "src" / "assets"; }
    // Fields in order: option, environment, executable, source folder. All four lead to usable
    // data, so a test knocks places out one at a time to see which comes next. Option and
    // environment name the same folder, so a test that tells them apart has to change or reset
    // one.
    AssetSearch everyPlace() const { return {named(), named(), program(), source()}; }

private:
    testing_support::TempDir dir_;
};

TEST_F(AssetSearchTest, TakesTheFirstPlaceThatHoldsSceneData) {
    AssetSearch search = everyPlace();
    search.environment = root() / "empty";  // never looked at once --assets names a folder
    EXPECT_EQ(findAssetFolder(search).value(), named()) << "--assets";
    // From here one search is narrowed step by step, each check relying on the resets before it:
    // without the option the environment decides, without both the installed folder does.
    search = everyPlace();
    search.option.reset();
    EXPECT_EQ(findAssetFolder(search).value(), named()) << "SCOPEHUNT_ASSETS";
    search.environment.reset();
    EXPECT_EQ(findAssetFolder(search).value(), installed()) << "beside the program";
    // Removes the marker and leaves the folder standing, so the installed place is passed over for
    // lacking scene data, not for being absent.
    fs::remove(installed() / "build-order");
    EXPECT_EQ(findAssetFolder(search).value(), source()) << "an install without its data falls back to the tree";
    search.executable.reset();
    EXPECT_EQ(findAssetFolder(search).value(), source()) << "a system that does not say where the program is";
}

TEST_F(AssetSearchTest, AFolderNamedThatIsNotSceneDataIsRefusedWithoutFallingBack) {
    const std::pair<fs::path, std::string> folders[] = {
        {root() / "missing", "no such folder"},
        {root() / "a-file", "not a folder"},
        {root() / "empty", "not an asset folder (no build-order in it)"},
    };
    for (const auto& [folder, why] : folders) {
        // The environment, installed and source places all stay valid here, so a failure shows
        // that a bad named folder stops the search instead of moving it on.
        AssetSearch byOption = everyPlace();
        byOption.option = folder;
        auto found = findAssetFolder(byOption);
        ASSERT_FALSE(found.ok()) << folder;
        EXPECT_EQ(found.error(), "--assets " + folder.string() + ": " + why);
        AssetSearch byEnvironment = everyPlace();
        // The option outranks the environment; left set, it would find the good folder and the bad
        // one would not be looked at.
        byEnvironment.option.reset();
        byEnvironment.environment = folder;
        found = findAssetFolder(byEnvironment);
        ASSERT_FALSE(found.ok()) << folder;
        EXPECT_EQ(found.error(), "SCOPEHUNT_ASSETS " + folder.string() + ": " + why);
    }
}

TEST_F(AssetSearchTest, WithNoSceneDataAnywhereTheFailureNamesThePlacesLookedIn) {
    fs::remove(installed() / "build-order");
    fs::remove(source() / "build-order");
    // The folder from named() still holds a build-order but is not passed in, so the search has
    // two places to try, both now without one.
    auto found = findAssetFolder({std::nullopt, std::nullopt, program(), source()});
    ASSERT_FALSE(found.ok());
    // Looks for parts of the message, leaving its wording free as long as both folders and the
    // option that would help are named.
    EXPECT_NE(found.error().find(installed().string()), std::string::npos) << found.error();
    EXPECT_NE(found.error().find(source().string()), std::string::npos) << found.error();
    EXPECT_NE(found.error().find("--assets DIR"), std::string::npos) << found.error();
}

TEST(ProcessAssetSearch, ReadsTheEnvironmentAndFindsThisProgram) {
    auto search = processAssetSearch(std::nullopt, [](const char*) -> const char* { return ""; });
    EXPECT_FALSE(search.environment) << "an empty SCOPEHUNT_ASSETS counts as unset";
    ASSERT_TRUE(search.executable);
    EXPECT_EQ(search.executable->filename(), "scopehunt_tests");
    EXPECT_TRUE(fs::is_regular_file(*search.executable));
    EXPECT_EQ(search.sourceFolder, fs::path(SCOPEHUNT_ASSET_DIR));
    // Answers for one variable name and gives null, meaning unset, for others. Neither /a nor /b
    // has to exist: this step gathers the candidates, and findAssetFolder judges them.
    search = processAssetSearch(fs::path("/a"), [](const char* name) -> const char* {
        return std::string(name) == "SCOPEHUNT_ASSETS" ? "/b" : nullptr;
    });
    EXPECT_EQ(*search.option, "/a");
    EXPECT_EQ(*search.environment, "/b");
    EXPECT_EQ(*parseLaunchOptions({"--assets", "/a"}, [](const char*) -> const char* { return nullptr; })->assets, "/a");
}

// The real program, as a player starts it: no display and no --headless, so a window it tried
// to open would fail differently; the data folder stays unmade, so nothing was opened either.
TEST_F(AssetSearchTest, TheProgramRefusesAFolderThatIsNotSceneDataWithOneLine) {
    // Deliberately not created, since its absence after the last run is itself a check.
    const fs::path data = root() / "data";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--assets", (root() / "missing").string()}, "--assets " + (root() / "missing").string() + ": no such folder"},
        {{"--assets", (root() / "a-file").string()}, "--assets " + (root() / "a-file").string() + ": not a folder"},
        {{"--assets", (root() / "empty").string()},
         "--assets " + (root() / "empty").string() + ": not an asset folder (no build-order in it)"},
    };
    testing_support::ProgramSetup player;
    player.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SCOPEHUNT_ASSETS"};
    for (const auto& [args, line] : cases) {
        std::vector<std::string> command{SCOPEHUNT_BINARY, "--data-dir", data.string()};
        command.insert(command.end(), args.begin(), args.end());
        auto run = testing_support::runProgram(command, player);
        // Exit code 2 is for a refused folder; a scene that cannot be loaded from an accepted
        // folder ends with 1, as the AssetFolderOption test expects.
        EXPECT_EQ(run.exitCode, 2) << run.err;
        // Comparing the whole list also proves that nothing else was written to standard error.
        EXPECT_EQ(testing_support::lines(run.err), std::vector<std::string>{"scopehunt: " + line});
    }
    // No --assets on this command line, so the folder can come only from the environment.
    player.extraEnv = {"SCOPEHUNT_ASSETS=" + (root() / "empty").string()};
    auto byEnvironment = testing_support::runProgram({SCOPEHUNT_BINARY, "--data-dir", data.string()}, player);
    EXPECT_EQ(byEnvironment.exitCode, 2) << byEnvironment.err;
    EXPECT_EQ(testing_support::lines(byEnvironment.err).size(), 1u) << byEnvironment.err;
    // Covers all four runs above, three by option and one by environment.
    EXPECT_FALSE(fs::exists(data));
}

// --assets is the folder the run reads: the source's own range is not found behind its back.
TEST(AssetFolderOption, AFolderWithoutTheSceneAskedForEndsTheRunWithTheSceneLine) {
    testing_support::TempDir dir;
    const fs::path assets = dir.path() / "assets";
    // Works on a copy so the removal below leaves the source tree alone. The copy must be
    // recursive, because range.json sits in a subfolder.
    fs::copy(SCOPEHUNT_ASSET_DIR, assets, fs::copy_options::recursive);
    // The build-order stays, so the folder is accepted and the failure comes later, at the scene.
    // A fall back to the source folder would find range.json there and the run would not fail this
    // way.
    fs::remove(assets / "scenes" / "range.json");
    auto run = testing_support::runProgram({SCOPEHUNT_BINARY, "--headless", "--frames", "5", "--scene", "range",
                                            "--assets", assets.string(), "--data-dir", (dir.path() / "data").string()});
    EXPECT_EQ(run.exitCode, 1);
    const auto lines = testing_support::lines(run.err);
    // Stops here on empty output, as front() and back() on an empty vector are undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "scene data: " + assets.string());
    EXPECT_EQ(lines.back(), "cannot load scene 'range': no such scene (scenes/range.json)");
}

}  // namespace
