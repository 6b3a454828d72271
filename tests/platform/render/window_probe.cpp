// A stand-in for the game's window build, for the tests that look at real pixels:
//   scopehunt_window_probe SCENE FRAMES SCREENSHOT.png [gles] [overlay] [zoom]
// loads SCENE with every game component and the game's systems (input, renderer, UI, overlay,
// the bridge), runs the window for FRAMES frames (on an OpenGL ES 3.0 context with "gles") and
// writes the screenshot. With "overlay" it also draws a sample overlay: a texture made in code
// and registered by name at kOverlayMark, and a label clipped to kOverlayLabel. With "zoom" the
// hunt's rifle ("Player/Rifle") is sent "Zoom" on the second frame, as the HUD's zoom button does.
// Exit 0 on success; 2 on a bad command line; 1 with one line on standard error otherwise.
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/component_table.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "platform/uibridge/uibridge.h"
#include "platform/systems/systems.h"
#include "platform/window/window.h"
#include "tests/platform/render/window_probe_overlay.h"

namespace {

// Draws the sample overlay in every GUI pass, as the rifle draws its crosshair.
class OverlaySample : public platform::Component {
public:
    void onGui() override {
        auto* gui = engine().findSystem<platform::GuiOverlay>();
        gui->drawTexture(probe_overlay::kMark, probe_overlay::kMarkTexture);
        gui->label(probe_overlay::kLabel, "a label longer than its box, wrapped and clipped to it");
    }
};

void addOverlaySample(platform::Engine& engine) {
    auto mark = std::make_shared<platform::Texture>(8, 8, probe_overlay::kMarkColor, "probe mark");
    engine.findSystem<platform::Renderer>()->registerTexture(probe_overlay::kMarkTexture, std::move(mark));
    engine.createObject("OverlaySample")->addComponent<OverlaySample>();
}

// Raises the rifle's scope once the rifle has started (its start lowers it).
class ZoomOnce : public platform::Component {
public:
    void onFrame() override {
        if (++frames_ != 2) return;
        if (platform::GameObject* rifle = engine().world().find("Player/Rifle")) engine().sendMessage(*rifle, "Zoom");
    }

private:
    int frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    bool gles = false, overlay = false, zoom = false, bad = argc < 4;
    for (int i = 4; i < argc; ++i) {
        std::string flag = argv[i];
        gles |= flag == "gles";
        overlay |= flag == "overlay";
        zoom |= flag == "zoom";
        bad |= flag != "gles" && flag != "overlay" && flag != "zoom";
    }
    if (bad) {
        std::fprintf(stderr, "usage: %s SCENE FRAMES SCREENSHOT.png [gles] [overlay] [zoom]\n", argv[0]);
        return 2;
    }
    platform::EngineOptions options;
    options.headless = false;
    options.seed = 7;
    platform::Engine engine(options);
    // The hunt reads and writes preferences, as in the game: a fresh store beside the screenshot.
    auto store = platform::PreferenceStore::open(std::filesystem::path(argv[3]).parent_path() / "probe-prefs");
    if (!store) {
        std::fprintf(stderr, "probe: %s\n", store.error().c_str());
        return 1;
    }
    engine.setPrefs(std::move(*store));
    registerComponents(engine.registry());
    platform::WindowOptions window;
    window.title = "Scopehunt window probe";
    window.vsync = false;
    window.frames = std::stoll(argv[2]);
    window.screenshot = argv[3];
    window.gles = gles;
    platform::SystemChoice choice;
    choice.headless = false;
    choice.window = window;
    choice.physics = choice.audio = false;  // as the probe always ran: pictures only
    if (platform::Status s = platform::installSystems(engine, std::move(choice)); !s) {
        std::fprintf(stderr, "probe: %s\n", s.error().c_str());
        return 1;
    }
    if (platform::Status s = engine.loadSceneNow(argv[1]); !s) {
        std::fprintf(stderr, "probe: %s\n", s.error().c_str());
        return 1;
    }
    if (overlay) addOverlaySample(engine);
    if (zoom) engine.createObject("ZoomOnce")->addComponent<ZoomOnce>();
    platform::Status s = platform::runWindowed(engine);
    engine.quit();
    if (!s) {
        std::fprintf(stderr, "probe: %s\n", s.error().c_str());
        return 1;
    }
    return 0;
}
