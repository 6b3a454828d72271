// The size of the screen the game draws to, in pixels (the window's drawable size, which is
// larger than its logical size on high-DPI displays). Headless runs keep 1280x720. The
// renderer's is the one screen: the UI bridge passes it on to Input, the UI and the overlay.
#pragma once

namespace platform {

class Engine;

struct Screen {
    int width = 1280;
    int height = 720;
    float dpiScale = 1;  // drawable pixels per window point
};

// The engine's screen: the renderer's when one is installed, otherwise 1280x720.
Screen screenOf(const Engine& engine);

}  // namespace platform
