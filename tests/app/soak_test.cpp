// scripts/soak: a short soak of the real program in every normal run of the tests (a few hunts
// of seed 201 at 60 and at 15 frames a second, from the first screen, every check of the long
// soak on each), and the soak's checks themselves, each shown the fault it is there to catch
// in a run's log: a change of gold with no ledger line, a stored record that differs from the
// ledger, a stuck screen, a sanitizer report, an error the game does not expect, a run that
// stopped short, memory that grows and frames that slow down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_engine.h"
#include "support/window_probe_run.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSoak = fs::path(SCOPEHUNT_TEST_SOURCE_DIR) / ".." / "scripts" / "soak";

// Runs scripts/soak with `args`; its exit code, and its report (the file "summary" in `report`).
int soak(std::vector<std::string> args, const fs::path& report, std::string& said) {
    args.insert(args.begin(), {"python3", kSoak.string()});
    pid_t pid = testing_support::spawn(args, {"PYTHONDONTWRITEBYTECODE=1"}, true);
    const int code = pid < 0 ? -1 : testing_support::waitFor(pid);
    std::ifstream in(report / "summary");
    std::stringstream text;
    text << in.rdbuf();
    said = text.str();
    return code;
}

TEST(Soak, AShortSoakOfTheRealGameFromTheFirstScreenFindsNothing) {
    testing_support::TempDir out;
    std::string said;
    const int code = soak({"6", "201", "--binary", SCOPEHUNT_BINARY, "--out", out.path().string()}, out.path(), said);
    EXPECT_EQ(code, 0) << said;
    EXPECT_NE(said.find("soak: 6 hunts ("), std::string::npos) << said;
    EXPECT_NE(said.find("soak: seed 201 at 60 fps: 3 hunts played, 0 findings"), std::string::npos) << said;
    EXPECT_NE(said.find("soak: seed 201 at 15 fps: 3 hunts played, 0 findings"), std::string::npos) << said;
    EXPECT_NE(said.find("soak: 0 findings"), std::string::npos) << said;
}

// The log of a good run of one hunt, as the game and the bot write it.
std::vector<std::string> goodLog() {
    return {"gold ledger: opening balance 0",
            "gold ledger: +1500 pack 0, balance 1500",
            "gold ledger: -1500 weapon 1 bought (owned 1, level 0), balance 0",
            "gold ledger: +30 hunt banked, balance 30",
            "autoplay: hunt 1 cleared on game_mission stage 1: 3 kills, 30 gold, 1097 frames, 2.500 ms a frame, "
            "resident 262.0 MB",
            "autoplay: stored record: gold 30; rifles 0 (level 0), 1 (level 0); skins 0, 1",
            "autoplay: 1 hunts played; the run ends"};
}

using Lines = std::vector<std::string>;

void replace(Lines& lines, const std::string& from, const std::string& to) {
    for (std::string& line : lines)
        if (auto at = line.find(from); at != std::string::npos) line.replace(at, from.size(), to);
}

// 102 hunts of one stage, resident memory and processor time a frame given for each.
Lines longRun(const std::function<double(int)>& residentMb, const std::function<double(int)>& msAFrame) {
    Lines log = {"gold ledger: opening balance 0"};
    for (int n = 1; n <= 102; ++n)
        log.push_back("autoplay: hunt " + std::to_string(n) + " left on SM2: 12 kills, 0 gold, 3000 frames, " +
                      std::to_string(msAFrame(n)) + " ms a frame, resident " + std::to_string(residentMb(n)) + " MB");
    log.push_back("autoplay: stored record: gold 0; rifles 0 (level 0); skins 0, 1");
    log.push_back("autoplay: 102 hunts played; the run ends");
    return log;
}

TEST(Soak, ItsChecksFindEachFaultInARunsLog) {
    const struct {
        const char* fault;
        std::function<void(Lines& log, Lines& errors)> spoil;
        const char* finding;  // nullptr: no finding
    } cases[] = {
        {"none", [](Lines&, Lines&) {}, nullptr},
        {"a change of gold without its line", [](Lines& log, Lines&) { replace(log, "balance 30", "balance 130"); },
         "the ledger jumps from 0 to 100 before 'gold ledger: +30 hunt banked, balance 130'"},
        {"stored gold", [](Lines& log, Lines&) { replace(log, "stored record: gold 30", "stored record: gold 25"); },
         "the stored record holds 25 gold where the ledger ends at 30"},
        {"a stored rifle", [](Lines& log, Lines&) { replace(log, "rifles 0 (level 0), 1 (level 0)", "rifles 0 (level 0)"); },
         "rifle 1 is stored as not owned where the ledger says owned at level 0"},
        {"a stuck screen",
         [](Lines& log, Lines&) {
             log.resize(5);
             log.push_back("autoplay: stuck: nothing the bot pressed changed the scene or the hunt for 30 s on 'logo'");
             log.push_back("autoplay: stored record: gold 30; rifles 0 (level 0), 1 (level 0); skins 0, 1");
         },
         "a stuck screen: nothing the bot pressed changed the scene or the hunt for 30 s on 'logo'"},
        {"a leak", [](Lines&, Lines& errors) { errors.push_back("==77==ERROR: LeakSanitizer: detected memory leaks"); },
         "sanitizer: ==77==ERROR: LeakSanitizer: detected memory leaks"},
        {"undefined behaviour",
         [](Lines&, Lines& errors) { errors.push_back("game/menu/stage_select.cpp:36:35: runtime error: signed integer overflow"); },
         "sanitizer: game/menu/stage_select.cpp:36:35: runtime error: signed integer overflow"},
        {"an error the game does not expect",
         [](Lines& log, Lines&) { log.insert(log.begin() + 2, "cannot save the player record: prefs: disk I/O error"); },
         "the log says: cannot save the player record: prefs: disk I/O error"},
        {"a run that stopped short", [](Lines& log, Lines&) { log.pop_back(); }, "the run ended after 1 hunts without the bot ending it"},
        {"memory that grows",
         [](Lines& log, Lines&) { log = longRun([](int n) { return n < 100 ? 200.0 : 200.0 + (n - 100) * 15; },
                                                [](int) { return 1.0; }); },
         "resident memory grew from 200.0 MB after hunt 100 to 230.0 MB after hunt 102"},
        {"frames that slow down",
         [](Lines& log, Lines&) { log = longRun([](int) { return 300.0; }, [](int n) { return n > 99 ? 1.5 : 1.0; }); },
         "frames of SM2 slowed from 1.000 ms at the start to 1.500 ms at the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        testing_support::TempDir out;
        const fs::path run = out.path() / "seed201-60fps";
        fs::create_directories(run);
        Lines log = goodLog(), errors;
        c.spoil(log, errors);
        std::ofstream logFile(run / "log"), errorFile(run / "stderr");
        for (const std::string& line : log) logFile << line << '\n';
        for (const std::string& line : errors) errorFile << line << '\n';
        logFile.close(), errorFile.close();
        std::string said;
        const int code = soak({"--logs", out.path().string()}, out.path(), said);
        EXPECT_EQ(code, c.finding ? 1 : 0) << said;
        if (c.finding) EXPECT_NE(said.find(std::string("soak: FINDING: seed 201 at 60 fps: ") + c.finding), std::string::npos) << said;
        else EXPECT_NE(said.find("soak: 0 findings"), std::string::npos) << said;
    }
}

}  // namespace
