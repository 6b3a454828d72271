// The game as installed: `cmake --install` into a fresh prefix, the installed program run from
// another folder and again after the prefix has moved, what the desktop finds there (entry,
// icons, metadata, licences), and the Debian package built by CPack from the same rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/render/texture.h"
#include "support/log_order.h"
#include "support/program_run.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using testing_support::lines;
using testing_support::runProgram;

// Installs the build tree into temporary folders, runs the installed program as a separate
// process, and checks what it logged and what landed on disk. installInto fills a prefix;
// playRangeFrom runs the game of a prefix and judges its log, and is used on a fresh prefix, on
// the same one after a rename and on the unpacked Debian package. The other checks compare the
// installed files with the source's scene data, the build's version and the application id below.
// Outside tools go through runProgram, and their exit code and output decide the result.
const std::string kAppId = SCOPEHUNT_APP_ID;

// In one read: the sanitizer build's program is large, and byte-wise reading of it is slow.
std::string readAll(const fs::path& file) {
    // Opening at the end makes tellg return the size, and the stream is then rewound for the read.
    // A file that cannot be opened gives an empty string, not an error, so a search for required
    // text in it fails.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::string bytes(in ? static_cast<std::size_t>(in.tellg()) : 0, '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Compares whole elements: "Exec=scopehunt" does not match a line that has anything added to it.
bool holds(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Installs this build tree under `prefix`.
::testing::AssertionResult installInto(const fs::path& prefix) {
    // --prefix replaces the prefix chosen at configure time, so each test can install the same
    // build tree into its own folder.
    auto run = runProgram({SCOPEHUNT_CMAKE, "--install", SCOPEHUNT_BUILD_DIR, "--prefix", prefix.string()});
    if (run.exitCode == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cmake --install failed (" << run.exitCode << "): " << run.err;
}

// Plays 120 headless frames of the range with the program under `prefix`, started from
// `workingDir` with nothing in the environment pointing at scene data, and checks that it read
// the data installed beside it. The log is written to the working folder.
void playRangeFrom(const fs::path& prefix, const fs::path& workingDir) {
    // Names the prefix in failure messages, as one test calls this twice. A failed ASSERT below
    // leaves only this function, and the calling test goes on.
    SCOPED_TRACE(prefix.string());
    testing_support::ProgramSetup player;
    player.workingDir = workingDir;
    // With the asset variable gone, the program has to find its data by itself. The display
    // variables go too, so the run cannot lean on a desktop session.
    player.unset = {"SCOPEHUNT_ASSETS", "DISPLAY", "WAYLAND_DISPLAY"};
    // The log is given as a bare name, which resolves against the working folder, while the data
    // folder is given in full.
    auto run = runProgram({(prefix / "bin" / "scopehunt").string(), "--headless", "--frames", "120", "--scene", "range",
                           "--data-dir", (workingDir / "data").string(), "--log", "range.log"},
                          player);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto log = lines(readAll(workingDir / "range.log"));
    ASSERT_FALSE(log.empty());
    // The first log line has to name the assets under this very prefix, so after a move the old
    // location would fail here.
    EXPECT_EQ(log.front(), "scene data: " + (prefix / "share" / "scopehunt" / "assets").string());
    EXPECT_TRUE(testing_support::linesInOrder(log, {"DAMAGE : 100", "AMMO : 15", "RANGE : 20"}));
    for (const std::string& line : log) EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
}

TEST(Install, TheInstalledGameRunsFromAnotherFolderAndAfterItsPrefixMoves) {
    testing_support::TempDir dir;
    const fs::path first = dir.path() / "first", moved = dir.path() / "moved" / "elsewhere";
    ASSERT_TRUE(installInto(first));
    // Searches the raw bytes of the program for the install path. A path baked in at install time
    // would point nowhere once the prefix is renamed.
    EXPECT_EQ(readAll(first / "bin" / "scopehunt").find(first.string()), std::string::npos)
        << "the program holds the path it was installed to";
    fs::create_directories(dir.path() / "cwd");
    playRangeFrom(first, dir.path() / "cwd");
    // rename does not create missing parent folders, so "moved" must exist before "elsewhere" can
    // appear in it.
    fs::create_directories(moved.parent_path());
    fs::rename(first, moved);
    // A fresh working folder keeps the first run's log and data from being taken for the second's.
    fs::remove_all(dir.path() / "cwd");
    fs::create_directories(dir.path() / "cwd");
    playRangeFrom(moved, dir.path() / "cwd");
}

// Every file of the source's scene data, relative to its folder.
std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> files;
    // Only regular files are listed, so an empty folder makes no difference. generic_string gives
    // forward slashes.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), root).generic_string());
    // Directory iteration has no fixed order; sorting lets two lists be compared with ==.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Install, PutsTheDataDesktopEntryIconsMetadataAndLicencesInPlace) {
    testing_support::TempDir dir;
    const fs::path prefix = dir.path() / "usr", share = prefix / "share";
    ASSERT_TRUE(installInto(prefix));
    // Equality works both ways: a scene file left out of the install fails, and so does an extra
    // one.
    EXPECT_EQ(filesUnder(share / "scopehunt" / "assets"), filesUnder(SCOPEHUNT_ASSET_DIR));

    const fs::path entry = share / "applications" / (kAppId + ".desktop");
    const auto entryLines = lines(readAll(entry));
    for (const std::string& line : std::vector<std::string>{"[Desktop Entry]", "Type=Application", "Exec=scopehunt", "Icon=" + kAppId,
                                    "Categories=Game;ActionGame;", "Terminal=false"})
        EXPECT_TRUE(holds(entryLines, line)) << line;
    // The validator is optional on the machine; without it only the line checks above apply.
    if (testing_support::onPath("desktop-file-validate")) {
        auto valid = runProgram({"desktop-file-validate", entry.string()});
        EXPECT_EQ(valid.exitCode, 0) << valid.out << valid.err;
        // Warnings can come with exit code 0, so any output at all counts as a failure.
        EXPECT_EQ(valid.out + valid.err, "");
    }

    for (int size : {64, 128, 256}) {
        const std::string side = std::to_string(size);
        auto icon = platform::Texture::load(share / "icons" / "hicolor" / (side + "x" + side) / "apps" / (kAppId + ".png"));
        // Must stop the test here, because the icon is dereferenced below.
        ASSERT_TRUE(icon.ok()) << icon.error();
        EXPECT_EQ((*icon)->width(), size);
        EXPECT_EQ((*icon)->height(), size);
        EXPECT_EQ((*icon)->pixel(0, 0).a, 0.0f) << "the corners are see-through";
        // The middle pixel, (32, 32) for the 64 icon, has to be opaque, so a fully transparent
        // picture does not pass.
        EXPECT_EQ((*icon)->pixel(size / 2, size / 2).a, 1.0f);
    }

    const fs::path metadata = share / "metainfo" / (kAppId + ".metainfo.xml");
    const std::string metainfo = readAll(metadata);
    EXPECT_NE(metainfo.find("<id>" + kAppId + "</id>"), std::string::npos);
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>"), std::string::npos);
    // The macro is a string literal joined to its neighbours. The closing quote belongs to the
    // search, so version 1.2 would not match a release 1.20.
    EXPECT_NE(metainfo.find("<release version=\"" SCOPEHUNT_VERSION "\""), std::string::npos);
    if (testing_support::onPath("appstreamcli")) {
        // --no-net keeps the validator off the network, so the result does not depend on a
        // connection.
        auto valid = runProgram({"appstreamcli", "validate", "--no-net", metadata.string()});
        EXPECT_EQ(valid.exitCode, 0) << valid.out << valid.err;
    }

    const fs::path doc = share / "doc" / "scopehunt";
    EXPECT_TRUE(fs::is_regular_file(doc / "copyright"));
    // This phrase stands in the licence text itself, so a missing or empty file fails as well.
    for (const char* licence : {"Dear-ImGui.txt", "stb.txt", "nlohmann-json.txt"})
        EXPECT_NE(readAll(doc / "licenses" / licence).find("Permission is hereby granted"), std::string::npos) << licence;
}

// The one field `name` of the package's control data.
std::string controlField(const fs::path& package, const std::string& name) {
    // Returns the first line without its newline, or an empty string when dpkg-deb fails or prints
    // nothing.
    auto run = runProgram({"dpkg-deb", "--field", package.string(), name});
    return run.exitCode == 0 && !run.out.empty() ? run.out.substr(0, run.out.find('\n')) : "";
}

TEST(Package, TheDebianPackageDependsOnItsLibrariesAndRunsWhereItIsUnpacked) {
    testing_support::TempDir dir;
    // -B sends the package to the temporary folder instead of the build tree, so the search below
    // cannot pick up one from an earlier run.
    auto built = runProgram({SCOPEHUNT_CPACK, "--config", std::string(SCOPEHUNT_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                             dir.path().string()});
    ASSERT_EQ(built.exitCode, 0) << built.out << built.err;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << built.out;
    // rfind with position 0 can match only at the start, which makes this a prefix test; what
    // follows the last underscore is left open.
    EXPECT_EQ(deb.filename().string().rfind("scopehunt_" SCOPEHUNT_VERSION "_", 0), 0u) << deb;

    EXPECT_EQ(controlField(deb, "Package"), "scopehunt");
    EXPECT_EQ(controlField(deb, "Version"), SCOPEHUNT_VERSION);
    // The names below are looked for as substrings, so version limits and longer names such as a
    // numbered libbullet also match.
    const std::string depends = controlField(deb, "Depends");
    // Read off the program's shared libraries, and the font it opens by path.
    for (const char* needed : {"libc6", "libsdl2-2.0-0", "libopenal1", "libbullet", "libsqlite3-0", "libcurl4",
                               "libstb0", "fonts-dejavu-core"})
        EXPECT_NE(depends.find(needed), std::string::npos) << needed << " in " << depends;

    // Each listing line ends with the path after a space. Searching for the space, path and
    // newline together matches the whole path, not part of a longer one.
    auto contents = runProgram({"dpkg-deb", "--contents", deb.string()});
    ASSERT_EQ(contents.exitCode, 0) << contents.err;
    for (const std::string& file : std::vector<std::string>{"./usr/bin/scopehunt", "./usr/share/scopehunt/assets/build-order",
                                    "./usr/share/applications/" + kAppId + ".desktop",
                                    "./usr/share/icons/hicolor/256x256/apps/" + kAppId + ".png",
                                    "./usr/share/metainfo/" + kAppId + ".metainfo.xml",
                                    "./usr/share/doc/scopehunt/licenses/Dear-ImGui.txt"})
        EXPECT_NE(contents.out.find(" " + file + "\n"), std::string::npos) << file;

    // Extracting only unpacks the files: it needs no root rights, runs no install scripts and does
    // not check dependencies. The unpacked usr folder then serves as the prefix.
    const fs::path root = dir.path() / "unpacked";
    ASSERT_EQ(runProgram({"dpkg-deb", "--extract", deb.string(), root.string()}).exitCode, 0);
    fs::create_directories(dir.path() / "cwd");
    playRangeFrom(root / "usr", dir.path() / "cwd");
}

}  // namespace
