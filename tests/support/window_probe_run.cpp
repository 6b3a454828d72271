/*
 * Starts a private Xvfb server, runs the window probe against it and loads the screenshot for
 * pixel checks. probeScreenshot ties the steps together: VirtualDisplay picks a display number and
 * waits until its server listens, runWindowProbe passes that display to the probe through DISPLAY,
 * and the image is loaded once the probe has exited with 0. Each child process is started by spawn
 * and has to be reaped once, by waitFor or by the polling in waitForSocket.
 */
#include "support/window_probe_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/platform/temp_dir.h"

extern char** environ;

namespace testing_support {

namespace fs = std::filesystem;

// With quiet set, only standard error is discarded; standard output still goes where the test's
// own goes. The extra entries stand ahead of the inherited environment.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, bool quiet) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int waitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // An exit with 3 gives 3, and a death by SIGKILL (9) gives 128 + 9 = 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

namespace {

// ":n" (built by appending: g++ 12 warns falsely on ":" + std::to_string(n) in release builds).
std::string displayName(int n) {
    std::string name(":");
    name += std::to_string(n);
    return name;
}

// Whether display n's lock names this server (and not one another test started there).
bool ownsLock(pid_t pid, int n) {
    std::ifstream lock("/tmp/.X" + std::to_string(n) + "-lock");
    // A missing or unreadable lock makes the extraction fail and counts as not owned. Leading
    // blanks before the number are skipped by the stream.
    long owner = -1;
    return lock >> owner && owner == pid;
}

// Up to ten seconds for the server to listen; false (and the server reaped) if it died or never did.
bool waitForSocket(pid_t pid, int n) {
    for (int i = 0; i < 200; ++i) {
        // The socket alone proves little, since another test's server may have taken the same
        // number in the meantime; the pid in the lock settles whose it is.
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && ownsLock(pid, n)) return true;
        int status = 0;
        // WNOHANG polls without blocking. Getting the pid back means the server has exited and is
        // reaped already, so it must not be waited for again.
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // 200 rounds of 50 ms have passed, so the server is killed, then waited for so that no zombie
    // stays behind.
    kill(pid, SIGKILL);
    waitFor(pid);
    return false;
}

}  // namespace

VirtualDisplay::VirtualDisplay() {
    // A test with pid 4321 starts at display 121 and tries up to 160. The loop ends as soon as
    // pid_ is set.
    int first = 100 + static_cast<int>(getpid() % 100);  // parallel tests start apart
    for (int n = first; n < first + 40 && pid_ < 0; ++n) {
        // This check reserves nothing: another server can still take the number before ours does.
        // waitForSocket then returns false and the next number is tried.
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
        pid_t pid = spawn({"Xvfb", displayName(n), "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {}, true);
        // A failed spawn would fail for the other numbers too, so the search stops and running()
        // stays false.
        if (pid < 0) return;
        if (waitForSocket(pid, n)) {
            pid_ = pid;
            display_ = displayName(n);
        }
    }
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ < 0) return;
    // SIGTERM, unlike SIGKILL, lets the server remove its socket and lock, which would otherwise
    // make later runs skip this number.
    kill(pid_, SIGTERM);
    waitFor(pid_);
}

int runWindowProbe(const VirtualDisplay& display, const std::string& scene, int frames, const fs::path& shot,
                   ProbeFlags flags) {
    // The first three arguments after the program are positional: scene, frame count and
    // screenshot path. The option words follow them.
    std::vector<std::string> args{SCOPEHUNT_WINDOW_PROBE, scene, std::to_string(frames), shot.string()};
    if (flags.gles) args.emplace_back("gles");
    if (flags.overlay) args.emplace_back("overlay");
    if (flags.zoom) args.emplace_back("zoom");
    if (flags.turn) args.emplace_back("turn");
    if (flags.banner) args.emplace_back("banner");
    if (flags.video) args.emplace_back("video");
    if (flags.navigate) args.emplace_back("navigate");
    if (flags.boot) args.emplace_back("boot");
    if (flags.small) args.emplace_back("small");
    if (flags.browse) args.emplace_back("browse");
    if (flags.bodyhit) args.emplace_back("bodyhit");
    if (flags.cleared) args.emplace_back("cleared");
    std::vector<std::string> env{"DISPLAY=" + display.display(), "LIBGL_ALWAYS_SOFTWARE=1", "SDL_VIDEODRIVER=x11",
                                 // Mesa and X keep allocations to process exit; they are not ours to chase.
                                 "ASAN_OPTIONS=detect_leaks=0"};
    // The origin switches both on: the probe gets the address as an argument and the certificate
    // authority through SSL_CERT_FILE. An authority without an origin is ignored.
    if (!flags.sheetOrigin.empty()) {
        args.push_back("sheet=" + flags.sheetOrigin);
        env.push_back("SSL_CERT_FILE=" + flags.sheetAuthority.string());
    }
    // Standard error is left open so that the probe's own message shows in the test output, where
    // the error text of probeScreenshot points to it.
    pid_t probe = spawn(args, env, false);
    return probe > 0 ? waitFor(probe) : -1;
}

ProbeShot probeScreenshot(const std::string& scene, int frames, ProbeFlags flags) {
    ProbeShot out;
    VirtualDisplay x;
    if (!x.running()) {
        out.noDisplay = true;
        return out;
    }
    TempDir dir;
    fs::path shot = dir.path() / (scene + ".png");
    if (int rc = runWindowProbe(x, scene, frames, shot, flags); rc != 0) {
        out.error = "the window probe failed with " + std::to_string(rc) + " (its error is above)";
        return out;
    }
    auto picture = platform::Texture::load(shot);
    if (picture) out.picture = std::move(*picture);
    else out.error = picture.error();
    return out;
}

// Averages each channel over the region and ignores alpha. The ends are exclusive, so x 10 to 12
// and y 0 to 2 cover four pixels; the region must hold at least one, as the sums are divided by
// the count.
Rgb mean(const platform::Texture& t, int x0, int x1, int y0, int y1) {
    Rgb sum;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            platform::Color c = t.pixel(x, y);
            sum.r += c.r, sum.g += c.g, sum.b += c.b;
        }
    return {sum.r / n, sum.g / n, sum.b / n};
}

}  // namespace testing_support
