// The real window under a virtual X server: the showcase scene drawn by Mesa's software GL,
// screenshotted, and the picture checked where the sky and the terrain must be.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/texture.h"
#include "support/test_engine.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Starts a program with argv and extra environment entries; -1 when it cannot start.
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
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// A virtual X server on a free display, stopped with the object.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int first = 100 + static_cast<int>(getpid() % 100);  // parallel tests start apart
        for (int n = first; n < first + 40 && pid_ < 0; ++n) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            pid_t pid = spawn({"Xvfb", ":" + std::to_string(n), "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {}, true);
            if (pid < 0) return;
            if (waitForSocket(pid, n)) {
                pid_ = pid;
                display_ = ":" + std::to_string(n);
            }
        }
    }
    ~VirtualDisplay() {
        if (pid_ < 0) return;
        kill(pid_, SIGTERM);
        waitFor(pid_);
    }
    bool running() const { return pid_ >= 0; }
    const std::string& display() const { return display_; }

private:
    // Whether display n's lock names this server (and not one another test started there).
    static bool ownsLock(pid_t pid, int n) {
        std::ifstream lock("/tmp/.X" + std::to_string(n) + "-lock");
        long owner = -1;
        return lock >> owner && owner == pid;
    }
    // Up to ten seconds for the server to listen; false (and the server reaped) if it died or never did.
    static bool waitForSocket(pid_t pid, int n) {
        for (int i = 0; i < 200; ++i) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && ownsLock(pid, n)) return true;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid, SIGKILL);
        waitFor(pid);
        return false;
    }
    pid_t pid_ = -1;
    std::string display_;
};

struct Rgb { float r = 0, g = 0, b = 0; };

// Mean colour of rows [y0, y1) and columns [x0, x1).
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

// Desktop GL 3.3 core and the phones' GLES 3.0: the same shaders must compile and draw on both.
class WindowSmoke : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowSmoke, TheShowcaseShowsSkyAboveAndTerrainBelow) {
    VirtualDisplay x;
    if (!x.running()) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing): the window is not tested";
    testing_support::TempDir dir;
    fs::path shot = dir.path() / "showcase.png";
    std::vector<std::string> args{SCOPEHUNT_WINDOW_PROBE, "showcase", "8", shot.string()};
    if (std::string(GetParam()) == "gles") args.emplace_back("gles");
    pid_t probe = spawn(args,
                        {"DISPLAY=" + x.display(), "LIBGL_ALWAYS_SOFTWARE=1", "SDL_VIDEODRIVER=x11",
                         // Mesa and X keep allocations to process exit; they are not ours to chase.
                         "ASAN_OPTIONS=detect_leaks=0"},
                        false);
    ASSERT_GT(probe, 0) << "cannot start " << SCOPEHUNT_WINDOW_PROBE;
    ASSERT_EQ(waitFor(probe), 0) << "the window probe failed (its error is above)";
    auto picture = platform::Texture::load(shot);
    ASSERT_TRUE(picture.ok()) << picture.error();
    const platform::Texture& t = **picture;
    ASSERT_EQ(t.width(), 1280);
    ASSERT_EQ(t.height(), 720);

    Rgb all = mean(t, 0, t.width(), 0, t.height());
    float spread = 0;
    for (int y = 0; y < t.height(); y += 16)
        for (int x0 = 0; x0 < t.width(); x0 += 16) {
            platform::Color c = t.pixel(x0, y);
            spread += std::abs(c.r - all.r) + std::abs(c.g - all.g) + std::abs(c.b - all.b);
        }
    EXPECT_GT(spread / ((t.height() / 16) * (t.width() / 16)), 0.05f) << "the picture is flat: nothing was drawn";

    // Sky: the top rows left of the overhead camera's inset are blue, blue above red.
    Rgb sky = mean(t, 0, 800, 0, 40);
    EXPECT_GT(sky.b, 0.55f);
    EXPECT_GT(sky.b, sky.r + 0.15f);
    // Terrain: the bottom rows are the ground's greens and browns: green over blue, darker than the sky.
    Rgb ground = mean(t, 0, t.width(), t.height() - 40, t.height());
    EXPECT_GT(ground.g, ground.b + 0.05f);
    EXPECT_LT(ground.b, sky.b - 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Contexts, WindowSmoke, ::testing::Values("core", "gles"));

}  // namespace
