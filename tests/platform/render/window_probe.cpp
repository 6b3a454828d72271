// A stand-in for the game's window build, for the window smoke test:
//   scopehunt_window_probe SCENE FRAMES SCREENSHOT.png [gles]
// loads SCENE with every game component and the game's systems (input, renderer, UI, overlay), runs the window for FRAMES frames (on an OpenGL ES
// 3.0 context with "gles") and writes the screenshot. Exit 0 on success; 1 with one line on standard error otherwise.
#include <cstdio>
#include <string>

#include "game/component_table.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"
#include "platform/uibridge/uibridge.h"
#include "platform/window/window.h"

int main(int argc, char** argv) {
    if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "gles")) {
        std::fprintf(stderr, "usage: %s SCENE FRAMES SCREENSHOT.png [gles]\n", argv[0]);
        return 2;
    }
    platform::EngineOptions options;
    options.headless = false;
    options.seed = 7;
    platform::Engine engine(options);
    registerComponents(engine.registry());
    engine.addSystem(std::make_unique<platform::Input>(engine));  // the window feeds it, as in the game
    platform::installRenderer(engine, false);
    engine.addSystem(std::make_unique<platform::UiSystem>(engine));
    engine.addSystem(std::make_unique<platform::GuiOverlay>(engine));
    platform::installUiBridge(engine);
    if (platform::Status s = engine.loadSceneNow(argv[1]); !s) {
        std::fprintf(stderr, "probe: %s\n", s.error().c_str());
        return 1;
    }
    platform::WindowOptions window;
    window.title = "Scopehunt window probe";
    window.vsync = false;
    window.frames = std::stoll(argv[2]);
    window.screenshot = argv[3];
    window.gles = argc == 5;
    platform::Status s = platform::runWindowed(engine, window);
    engine.quit();
    if (!s) {
        std::fprintf(stderr, "probe: %s\n", s.error().c_str());
        return 1;
    }
    return 0;
}
