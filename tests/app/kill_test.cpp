// The real program killed with SIGKILL at random moments of its first start and its saves: after
// every kill the store opens, the record reads, and the starting rifle (or the earlier release's
// save) is there or still due; the next start that runs to its end always has it.
// SCOPEHUNT_KILLS sets how many kills (scripts/kill-test COUNT for longer runs).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "game/save/save.h"
#include "platform/prefs/prefs.h"
#include "tests/platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Child {
    pid_t pid = -1;
    int output = -1;  // the child's standard error, where the log goes
};

// Starts the game headless on `dataDir`; `limitFileSize` applies `ulimit -f` in the child first.
Child startGame(const fs::path& dataDir, int frames, std::optional<rlim_t> limitFileSize = std::nullopt) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
    const std::string dir = dataDir.string(), frameCount = std::to_string(frames);
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        dup2(pipeEnds[1], STDERR_FILENO);
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        if (limitFileSize) {
            rlimit limit{*limitFileSize, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execl(SCOPEHUNT_BINARY, SCOPEHUNT_BINARY, "--headless", "--frames", frameCount.c_str(), "--data-dir",
              dir.c_str(), "--seed", "1", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    child.output = pipeEnds[0];
    return child;
}

// Reads the child's log until one of `lines` shows or `limit` passes; false if none came.
bool waitForLine(const Child& child, std::initializer_list<std::string_view> lines, std::chrono::milliseconds limit) {
    std::string seen;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{child.output, POLLIN, 0};
        if (poll(&p, 1, 5) <= 0) continue;
        char buffer[512];
        const ssize_t n = read(child.output, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, static_cast<size_t>(n));
        for (std::string_view line : lines)
            if (seen.find(line) != std::string::npos) return true;
    }
    return false;
}

// Waits for the child's end; its wait status.
int finish(Child& child) {
    int status = 0;
    waitpid(child.pid, &status, 0);
    close(child.output);
    return status;
}

enum class Device { Fresh, EarlierRelease };

// The store as a killed game left it; fails the test when it is not one the game can go on with.
void checkStore(const fs::path& dataDir, Device device, bool mustBeComplete, const std::string& round) {
    SCOPED_TRACE(round);
    auto opened = platform::PreferenceStore::open(dataDir);
    ASSERT_TRUE(opened.ok()) << opened.error();
    platform::PreferenceStore& store = **opened;
    PlayerPrefsPro2::Init("QUOKKAWING");
    const int firstrun = store.getInt("firstrun");
    const int done = device == Device::Fresh ? 3 : 2;
    if (!PlayerPrefsPro2::HasKey(store, "gameData")) {
        EXPECT_FALSE(mustBeComplete) << "a finished start stores the record";
        EXPECT_NE(firstrun, done) << "the first-run step never ends before the record is stored";
        return;
    }
    auto record = PlayerPrefsPro2::GetClass<GameData>(store, "gameData");
    ASSERT_TRUE(record.ok()) << record.error();
    if (firstrun != done) {
        EXPECT_FALSE(mustBeComplete) << "firstrun " << firstrun;
        EXPECT_EQ(firstrun, device == Device::Fresh ? 0 : 1) << "the next start must still see the step as due";
        return;
    }
    if (device == Device::Fresh) {
        EXPECT_TRUE(record->Weapon_Have[0] && record->Char_Have[0] && record->Char_Have[1]);
    } else {
        EXPECT_EQ(record->gold, 2500);
        EXPECT_TRUE(record->Weapon_Have[1]);
        EXPECT_EQ(record->Weapon_Lv[0], 3);
    }
}

void writeEarlierRelease(const fs::path& dataDir) {
    auto opened = platform::PreferenceStore::open(dataDir);
    ASSERT_TRUE(opened.ok()) << opened.error();
    platform::PreferenceStore& store = **opened;
    store.setString("gunhave", "1\n1\n0\n0\n0");
    store.setString("gunlv", "3\n1\n0\n0\n0");
    store.setString("charhave", "1\n1\n0\n0\n0\n0\n0\n0\n0\n0");
    store.setInt("gold", 2500);
    store.setInt("firstrun", 1);
}

int killCount() {
    const char* text = std::getenv("SCOPEHUNT_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 36;
}

TEST(KillTest, NoKillDuringTheFirstStartOrItsSavesLosesTheRecord) {
    std::mt19937 random(std::random_device{}());
    const int kills = killCount();
    int killed = 0, midFirstRun = 0;
    for (int device = 0; killed < kills; ++device) {
        TempDir dir;
        const fs::path data = dir.path() / "data";
        const Device kind = device % 3 == 2 ? Device::EarlierRelease : Device::Fresh;
        if (kind == Device::EarlierRelease) writeEarlierRelease(data);
        // A few kills on each device: the first lands in its first start, later ones in the starts
        // that finish what a kill cut short.
        for (int onDevice = 0; onDevice < 3 && killed < kills; ++onDevice) {
            Child child = startGame(data, 600);
            ASSERT_GT(child.pid, 0);
            if (random() % 2 == 0) {
                // Right inside the first start's saves, or the load that finishes them.
                waitForLine(child, {"FIRST DATA", "Data Load"}, std::chrono::seconds(10));
                usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
            } else {
                usleep(std::uniform_int_distribution<useconds_t>(0, 150000)(random));
            }
            kill(child.pid, SIGKILL);
            const int status = finish(child);
            ++killed;
            const std::string round = "kill " + std::to_string(killed) + " on device " + std::to_string(device);
            checkStore(data, kind, !WIFSIGNALED(status), round);
            if (HasFailure()) return;
            auto opened = platform::PreferenceStore::open(data);
            if (opened.ok() && PlayerPrefsPro2::HasKey(**opened, "gameData") &&
                (*opened)->getInt("firstrun") == (kind == Device::Fresh ? 0 : 1))
                ++midFirstRun;
        }
        Child last = startGame(data, 3);
        EXPECT_EQ(finish(last), 0) << "a start after the kills runs to its end";
        checkStore(data, kind, true, "after the kills on device " + std::to_string(device));
        if (HasFailure()) return;
    }
    std::cout << "kill test: " << killed << " kills, " << midFirstRun
              << " of them between the first record and the end of the first-run step\n";
}

TEST(KillTest, AFileSizeLimitIsAFailedWriteNotASignal) {
    TempDir dir;
    Child child = startGame(dir.path() / "data", 3, rlim_t{0});
    ASSERT_GT(child.pid, 0);
    const bool reported = waitForLine(child, {"prefs: could not"}, std::chrono::seconds(10));
    const int status = finish(child);
    EXPECT_TRUE(reported);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
