// The program's command line and a whole headless run on a fresh data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/launch_options.h"
#include "app/run.h"
#include "support/log_order.h"
#include "support/test_engine.h"

namespace {

// Two entry points are checked here: parseLaunchOptions, which turns an argument list and an
// environment lookup into either options or an error line, and runGame, which plays a run from
// such options and returns an exit code. The parsing tests pass the environment in as a function,
// so they choose what each variable holds. The run tests fill LaunchOptions directly, keep their
// data in a TempDir of their own, and judge a run by its exit code, its log lines and the files it
// leaves. Where a test calls runGame again on the same folder the order matters, because the first
// run creates the store that the next one loads, refuses or must leave alone.
const char* noEnvironment(const char*) { return nullptr; }

TEST(LaunchOptions, ReadsEveryFlag) {
    auto o = parseLaunchOptions({"--headless", "--frames", "5", "--scene", "range", "--data-dir", "/tmp/d", "--log",
                                 "out.log", "--seed", "42", "--screenshot", "shot.png", "--frame-rate", "15"},
                                noEnvironment);
    // Stops the test on a refusal, since the lines below read options through the result and an
    // error holds none.
    ASSERT_TRUE(o.ok()) << o.error();
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(*o->frames, 5);
    EXPECT_EQ(*o->scene, "range");
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(*o->logFile, "out.log");
    EXPECT_EQ(*o->seed, 42u);
    EXPECT_EQ(*o->screenshot, "shot.png");
    EXPECT_EQ(o->frameRate, 15);
    EXPECT_EQ(parseLaunchOptions({"--headless"}, noEnvironment)->frameRate, 60) << "the default";
}

TEST(LaunchOptions, DataFolderDefaultsToTheXdgPlace) {
    // This lookup answers every name, "/home/p" for all but XDG_DATA_HOME, so a HOME is on offer
    // too and the result shows that XDG_DATA_HOME wins.
    auto xdg = parseLaunchOptions({}, [](const char* n) -> const char* {
        return std::string(n) == "XDG_DATA_HOME" ? "/x" : "/home/p";
    });
    EXPECT_EQ(xdg->dataDir, "/x/scopehunt");
    // With XDG_DATA_HOME null the folder is built from HOME, with .local/share in between.
    auto home = parseLaunchOptions({}, [](const char* n) -> const char* {
        return std::string(n) == "HOME" ? "/home/p" : nullptr;
    });
    EXPECT_EQ(home->dataDir, "/home/p/.local/share/scopehunt");
}

TEST(LaunchOptions, RefusesBadInputWithOneClearLine) {
    // Each row pairs arguments with a fragment of the expected error. A positive number above
    // 9223372036854775807 gets a message of its own, while an equally long negative one is refused
    // like any other negative. Frame rates 2 and 1001 lie just outside 3 to 1000, and the last
    // row's 30 is within range but refused because --headless is absent.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--fast"}, "unknown option '--fast'"},
        {{"--frames"}, "option --frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--frames", "99999999999999999999"}, "--frames 99999999999999999999 is too large: at most 9223372036854775807"},
        {{"--frames", "-99999999999999999999"}, "--frames needs a whole number"},
        {{"--seed", "99999999999"}, "--seed needs a whole number"},
        {{"--scene", ""}, "needs a non-empty value"},
        {{"--headless", "--frame-rate", "fast"}, "--frame-rate needs a whole number of frames a second from 3 to 1000"},
        {{"--headless", "--frame-rate", "2"}, "--frame-rate needs a whole number"},
        {{"--headless", "--frame-rate", "1001"}, "--frame-rate needs a whole number"},
        {{"--frame-rate", "30"}, "--frame-rate sets the frames of a --headless run"},
    };
    for (const auto& [args, message] : cases) {
        auto o = parseLaunchOptions(args, noEnvironment);
        // args.back() labels a failure with the last argument, so every row needs at least one.
        ASSERT_FALSE(o.ok()) << args.back();
        EXPECT_NE(o.error().find(message), std::string::npos) << o.error();
    }
}

// A file that cannot be opened gives an empty list, because the first getline fails; a missing log
// therefore shows up in the callers as missing lines.
std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(HeadlessRun, FirstAndSecondStartOnAFreshFolder) {
    testing_support::TempDir dir;
    LaunchOptions o;
    o.headless = true;
    o.frames = 5;
    o.dataDir = dir.path() / "data";
    o.logFile = (dir.path() / "first.log").string();
    ASSERT_EQ(runGame(o), 0);
    auto first = readLines(*o.logFile);
    EXPECT_TRUE(testing_support::linesInOrder(
        first, {"FIRST DATA", "firstr array change complete", "NotFound : gameData Key", "Data Create : 데이터 생성"}));
    // The second run keeps the data folder but gets its own log, so the absence of FIRST DATA
    // below is judged on that run's lines alone.
    o.logFile = (dir.path() / "second.log").string();
    ASSERT_EQ(runGame(o), 0);
    auto second = readLines(*o.logFile);
    EXPECT_TRUE(testing_support::linesInOrder(second, {"Data Load : 기존데이터"}));
    EXPECT_FALSE(testing_support::linesInOrder(second, {"FIRST DATA"}));
}

TEST(HeadlessRun, AStoreThatIsNotOursStopsTheGameCleanly) {
    testing_support::TempDir dir;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before runGame opens it.
    std::ofstream(dir.path() / "prefs.sqlite") << "these are not preferences";
    LaunchOptions o;
    o.frames = 1;
    o.dataDir = dir.path();
    EXPECT_EQ(runGame(o), 1);
    std::ifstream in(dir.path() / "prefs.sqlite");
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "these are not preferences");
}

TEST(HeadlessRun, AStoreWithDamagedPagesStopsTheGameAndIsLeftAsItIs) {
    testing_support::TempDir dir;
    LaunchOptions o;
    o.headless = true;
    o.frames = 1;
    o.dataDir = dir.path();
    ASSERT_EQ(runGame(o), 0);
    const auto store = dir.path() / "prefs.sqlite";
    std::string bytes;
    {
        std::ifstream in(store, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The overwrite covers bytes 8192 to 16383, so the file must hold at least 16384. The first
    // 8192 bytes stay intact, which leaves the SQLite header readable and puts the damage further
    // in.
    ASSERT_GE(bytes.size(), 2u * 8192);
    bytes.replace(8192, 8192, std::string(8192, '\x5a'));  // the prefs table's first page
    std::ofstream(store, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(runGame(o), 1);
    std::ifstream in(store, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes);
}

TEST(HeadlessRun, ALogFileThatIsTheStoreIsRefused) {
    testing_support::TempDir dir;
    LaunchOptions o;
    o.headless = true;
    o.frames = 1;
    o.dataDir = dir.path();
    ASSERT_EQ(runGame(o), 0);
    const auto store = dir.path() / "prefs.sqlite";
    const auto size = std::filesystem::file_size(store);
    // The folder must exist for "sub/../prefs.sqlite" to resolve to the store on disk.
    std::filesystem::create_directories(dir.path() / "sub");
    // Three names to refuse: the store's own path, the same file by a path that differs as text,
    // and the "-wal" name SQLite uses for its write-ahead log.
    for (std::string log : {store.string(), (dir.path() / "sub/../prefs.sqlite").string(), store.string() + "-wal"}) {
        o.logFile = log;
        EXPECT_EQ(runGame(o), 2) << log;
    }
    EXPECT_EQ(std::filesystem::file_size(store), size);
    // The refused "-wal" log must not have been created on the way to the refusal.
    EXPECT_FALSE(std::filesystem::exists(store.string() + "-wal"));
    o.logFile = (dir.path() / "prefs.log").string();
    EXPECT_EQ(runGame(o), 0) << "a log file beside the store is fine";
}

// A log file that takes no line (a full disk) is said once, at the start, and the game plays on
// with its log on standard error.
TEST(HeadlessRun, ALogFileThatCannotBeWrittenIsOneLineOnStandardError) {
    testing_support::TempDir dir;
    LaunchOptions o;
    o.headless = true;
    o.frames = 30;
    o.dataDir = dir.path();
    // On Linux this device opens normally and fails each write with "No space left on device", so
    // the fault appears only when a line is written.
    o.logFile = "/dev/full";
    testing::internal::CaptureStderr();
    const int code = runGame(o);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    const std::string said = "log: cannot write the log file /dev/full (No space left on device); the log goes to standard error only\n";
    const auto at = errors.find(said);
    // The count below steps `at` characters into the string, which would run past its end if the
    // message were not found.
    ASSERT_NE(at, std::string::npos) << errors;
    EXPECT_EQ(errors.find(said, at + 1), std::string::npos) << "said once";
    // Counts the line ends before the message: fewer than 3 means it begins on the third line at
    // the latest.
    EXPECT_LT(std::count(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(at), '\n'), 3) << errors;
    EXPECT_NE(errors.find("FIRST DATA"), std::string::npos) << "the log itself still reaches standard error";
}

// A headless run of `scene` for `frames` frames, its store and log in `dir`.
LaunchOptions headlessScene(const std::string& scene, int frames, const testing_support::TempDir& dir) {
    LaunchOptions o;
    o.headless = true;
    o.frames = frames;
    o.scene = scene;
    o.dataDir = dir.path() / "data";
    o.logFile = (dir.path() / (scene + ".log")).string();
    return o;
}

TEST(HeadlessRun, ASceneNameNoFileCanHaveEndsTheRunWithOneLine) {
    testing_support::TempDir dir;
    LaunchOptions o = headlessScene(std::string(251, 's'), 1, dir);
    // With ".json" added, the 251 characters make a file name of 256, one more than the 255 bytes
    // common Linux file systems allow. The log gets a short name instead of one built from the
    // scene.
    o.logFile = (dir.path() / "long.log").string();
    EXPECT_EQ(runGame(o), 1);
    const auto lines = readLines(*o.logFile);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "cannot load scene '" + *o.scene + "': no such scene (scenes/" + *o.scene + ".json)");
}

TEST(HeadlessRun, TheUiGalleryRunsCleanlyFromTheCommandLine) {
    testing_support::TempDir dir;
    LaunchOptions o = headlessScene("ui_gallery", 10, dir);
    ASSERT_EQ(runGame(o), 0);
    // No scene, font or overlay complaint: the log is the start scene's own, as a run that
    // stays there writes it (a fresh record, the catalogue, the silent audio).
    LaunchOptions start = o;
    start.scene.reset();
    // A separate data folder makes this run start on a fresh record as well; sharing the first one
    // would change its log lines and spoil the comparison.
    start.dataDir = dir.path() / "start-data";
    start.logFile = (dir.path() / "start.log").string();
    ASSERT_EQ(runGame(start), 0);
    // The start scene's own lines, then the promotion screen it leads to: a headless run keeps
    // to this machine, so the sheet is refused at once instead of being fetched.
    auto startLines = readLines(*start.logFile);
    auto promotion = std::find_if(startLines.begin(), startLines.end(),
                                  [](const std::string& l) { return l.rfind("Downloading Sheet with URL: ", 0) == 0; });
    ASSERT_NE(promotion, startLines.end());
    // Copied before the erase, which removes these lines and invalidates the `promotion` iterator.
    const std::vector<std::string> promotionLines(promotion, startLines.end());
    startLines.erase(promotion, startLines.end());
    EXPECT_EQ(readLines(*o.logFile), startLines);
    ASSERT_EQ(promotionLines.size(), 3u);
    EXPECT_EQ(promotionLines[1], "download from docs.google.com failed: this run reaches only this machine (the loopback)");
    EXPECT_EQ(promotionLines[2], "NO INTERNET");
}

// A hunt named on the command line opens the record first, as the game does when it goes there.
TEST(HeadlessRun, ASceneNamedOnTheCommandLineComesAfterTheStartScene) {
    testing_support::TempDir dir;
    LaunchOptions o = headlessScene("range", 5, dir);
    ASSERT_EQ(runGame(o), 0);
    auto lines = readLines(*o.logFile);
    EXPECT_TRUE(testing_support::linesInOrder(lines, {"FIRST DATA", "Data Create : 데이터 생성", "DAMAGE : 100"}));
    for (const std::string& line : lines) EXPECT_EQ(line.find("record stays closed"), std::string::npos) << line;
    o.scene = "nowhere";
    EXPECT_EQ(runGame(o), 1) << "an unknown scene stops the game before it starts";
}

TEST(HeadlessRun, TheRangeRunsOnItsOwnWithTheFirstRifle) {
    testing_support::TempDir dir;
    LaunchOptions o = headlessScene("range", 30, dir);
    ASSERT_EQ(runGame(o), 0);
    auto lines = readLines(*o.logFile);
    // These are matched as whole lines in any order, whereas the loop below looks for fragments
    // anywhere in a line.
    for (const char* line : {"DAMAGE : 100", "AMMO : 15", "RANGE : 20", "AT_SPEED : 0.8"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
        EXPECT_EQ(line.find("no clip"), std::string::npos) << line;
    }
}

}  // namespace
