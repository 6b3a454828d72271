// Running the window probe (tests/platform/render/window_probe.cpp) under a virtual X server
// of the test's own, for the tests that look at real pixels.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace testing_support {

// Starts a program with argv and extra environment entries; -1 when it cannot start.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, bool quiet);
// Waits for a spawned program: its exit code, 128 + signal when killed, -1 when lost.
int waitFor(pid_t pid);

// A virtual X server (Xvfb, 1280x720x24) on a free display, stopped with the object.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    bool running() const { return pid_ >= 0; }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// How the probe runs: on GLES 3.0 instead of GL 3.3 core; with its sample overlay; with the
// hunt's rifle zoomed; with a magenta box behind the main camera that turns round to face it;
// with a test banner at the bottom; with a rewarded video playing; with the UI's selection moved
// down once (a D-pad press); after the start scene (the record, catalogue and ad services up, as
// in the game); in a 960 x 540 window; with the armory screen moved on by two items.
struct ProbeFlags {
    bool gles = false;
    bool overlay = false;
    bool zoom = false;
    bool turn = false;
    bool banner = false;
    bool video = false;
    bool navigate = false;
    bool boot = false;
    bool small = false;
    bool browse = false;
    bool bodyhit = false;  // the hunt's record hears of a body hit on the third frame
    bool cleared = false;  // it is given a hunt of nine shots, and the hunt is cleared
    // The promotion screen's sheet service (a test server on the loopback) and the authority
    // its certificate is trusted by; empty: the scene's own, which a probe never reaches.
    std::string sheetOrigin;
    std::filesystem::path sheetAuthority;
};

// Runs the probe on `display` for `frames` frames of `scene` and writes the screenshot to
// `shot`; the probe's exit code (0 on success).
int runWindowProbe(const VirtualDisplay& display, const std::string& scene, int frames,
                   const std::filesystem::path& shot, ProbeFlags flags);

// A screenshot by the probe on a virtual display of its own.
struct ProbeShot {
    bool noDisplay = false;  // no X server could be started: the test is to be skipped
    std::string error;       // what failed when there is no picture
    std::shared_ptr<platform::Texture> picture;
};
ProbeShot probeScreenshot(const std::string& scene, int frames, ProbeFlags flags);

struct Rgb {
    float r = 0, g = 0, b = 0;
};

// Mean colour of rows [y0, y1) and columns [x0, x1).
Rgb mean(const platform::Texture& t, int x0, int x1, int y0, int y1);

// Pixels of rows [y0, y1) and columns [x0, x1) that `pick` accepts.
template <class Pick>
int count(const platform::Texture& t, int x0, int x1, int y0, int y1, Pick pick) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pick(t.pixel(x, y)) ? 1 : 0;
    return n;
}

}  // namespace testing_support
