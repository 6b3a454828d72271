// What the store promises about other processes: a copy of the game that is killed keeps every
// set that returned, a second running copy is turned away, a full disk is reported, and a folder
// or file the player may not write is named as such.
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/prefs/prefs.h"
#include "tests/platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::PreferenceStore;

// A forked copy of the test process that runs body when told to and hands back the text it
// returns. It is forked before the test opens anything, so it shares no SQLite state with the
// test: to SQLite it is just another running copy of the game.
class ChildProcess {
public:
    explicit ChildProcess(std::function<std::string()> body) {
        int go[2], report[2];
        if (pipe(go) != 0 || pipe(report) != 0) return;
        pid_ = fork();
        if (pid_ == 0) runChild(go[0], report[1], body);
        close(go[0]);
        close(report[1]);
        go_ = go[1];
        report_ = report[0];
    }
    ~ChildProcess() {
        if (pid_ > 0 && !finished_) finish();
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Lets the body run and waits for the child to end; what it reported ("" if it was killed).
    std::string run() {
        if (pid_ <= 0) return "fork failed";
        (void)!write(go_, "g", 1);
        return finish();
    }
    int status() const { return status_; }

private:
    [[noreturn]] static void runChild(int go, int report,
                                      const std::function<std::string()>& body) {
        char signal = 0;
        if (read(go, &signal, 1) == 1) {
            const std::string text = body();
            (void)!write(report, text.data(), text.size());
        }
        _exit(0);  // no destructors or leak report: the parent owns the test's objects
    }
    std::string finish() {
        close(go_);
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = read(report_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, n);
        close(report_);
        waitpid(pid_, &status_, 0);
        finished_ = true;
        return text;
    }

    pid_t pid_ = -1;
    int go_ = -1, report_ = -1, status_ = 0;
    bool finished_ = false;
};

// The error text of opening the store in dir, or "opened".
std::string openOutcome(const fs::path& dir) {
    auto store = PreferenceStore::open(dir);
    return store.ok() ? "opened" : store.error();
}

TEST(PreferenceStoreProcess, AKilledGameKeepsEverySetThatReturned) {
    TempDir dir;
    const std::string record(5500, 'R');
    ChildProcess game([&] {
        auto store = PreferenceStore::open(dir.path());
        if (!store.ok()) return store.error();
        (*store)->setInt("killed_monster", 41);
        (*store)->setString("gameData", record);
        (*store)->setInt("killed_monster", 42);
        raise(SIGKILL);
        return std::string("not killed");
    });
    EXPECT_EQ(game.run(), "");
    ASSERT_TRUE(WIFSIGNALED(game.status()));

    auto store = PreferenceStore::open(dir.path());
    ASSERT_TRUE(store.ok()) << store.error();
    EXPECT_EQ((*store)->getInt("killed_monster"), 42);
    EXPECT_EQ((*store)->getString("gameData"), record);
}

TEST(PreferenceStoreProcess, AnotherRunningCopyIsTurnedAway) {
    TempDir dir;
    ChildProcess secondCopy([&] { return openOutcome(dir.path()); });
    auto store = PreferenceStore::open(dir.path());
    ASSERT_TRUE(store.ok()) << store.error();
    // A refused open inside this process must not drop the lock that keeps the other copy out.
    EXPECT_NE(openOutcome(dir.path()), "opened");

    const std::string refusal = secondCopy.run();
    EXPECT_EQ(refusal, "prefs: \"" + (dir.path() / "prefs.sqlite").string() +
                           "\" is in use by another running copy of Scopehunt");
    (*store)->setInt("gunnum", 1);
    EXPECT_EQ((*store)->lastError(), "");
}

TEST(PreferenceStoreProcess, AFullDiskIsReportedAndTheEarlierValueKept) {
    TempDir dir;
    ChildProcess game([&] {
        auto opened = PreferenceStore::open(dir.path());
        if (!opened.ok()) return opened.error();
        PreferenceStore& store = **opened;
        store.setString("gameData", "old");
        store.flush();
        // The disk is full: no file of this process may grow past what it holds now.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit full{static_cast<rlim_t>(fs::file_size(store.file())), limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        store.setString("gameData", std::string(1 << 20, 'N'));
        std::string report = store.lastError() + "\n";  // before the read below clears it
        report += store.getString("gameData") + "\n";
        setrlimit(RLIMIT_FSIZE, &limit);  // space again
        store.setInt("gold", 1000);
        return report + store.lastError() + "|" + std::to_string(store.getInt("gold"));
    });
    const std::string report = game.run();
    const std::string failure = report.substr(0, report.find('\n'));
    EXPECT_EQ(failure.rfind("prefs: could not store key \"gameData\" in \"" +
                                (dir.path() / "prefs.sqlite").string() + "\": ",
                            0),
              0u)
        << report;
    EXPECT_EQ(report.substr(report.find('\n')), "\nold\n|1000") << report;
}

// A folder or file this user may not write is named, with the permission that stops the game,
// instead of SQLite's "disk I/O error". Root reads and writes everything, so the copy of the
// game that opens them steps down to an ordinary user first.
TEST(PreferenceStoreProcess, AFolderOrFileThisUserMayNotUseIsNamedWithWhy) {
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    const struct {
        const char* folder;
        fs::perms folderMode, fileMode;  // fileMode none: no store file in the folder
        const char* why;
    } cases[] = {
        {"read-only", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec,
         fs::perms::none, "the folder \"$\" is read-only for this user (permission denied)"},
        {"sealed", fs::perms::none, fs::perms::none, "the folder \"$\" may not be entered by this user (permission denied)"},
        {"file-read-only", fs::perms::all, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
         "it is read-only for this user (permission denied)"},
        {"file-unreadable", fs::perms::all, fs::perms::others_write, "it may not be read by this user (permission denied)"},
    };
    for (const auto& c : cases) {
        const fs::path folder = dir.path() / c.folder;
        if (c.fileMode != fs::perms::none) {
            ASSERT_TRUE(PreferenceStore::open(folder).ok());
            fs::permissions(folder / "prefs.sqlite", c.fileMode);
        } else {
            fs::create_directory(folder);
        }
        fs::permissions(folder, c.folderMode);
    }
    ChildProcess player([&] {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            return std::string("could not step down from root");
        std::string outcomes;
        for (const auto& c : cases) outcomes += openOutcome(dir.path() / c.folder) + "\n";
        return outcomes;
    });
    const std::string outcomes = player.run();
    std::string expected;
    for (const auto& c : cases) {
        const fs::path folder = dir.path() / c.folder;
        std::string why = c.why;
        if (const auto at = why.find('$'); at != std::string::npos) why.replace(at, 1, folder.string());
        expected += "prefs: cannot keep the preferences in \"" + (folder / "prefs.sqlite").string() + "\": " + why + "\n";
        fs::permissions(folder, fs::perms::all);  // so the folder can be removed
    }
    EXPECT_EQ(outcomes, expected);
}

}  // namespace
