// A stand-in for the game's window build, for the tests that look at real pixels:
//   scopehunt_window_probe SCENE FRAMES SCREENSHOT.png [gles] [overlay] [zoom] [turn] [banner] [video] [navigate]
//                          [sheet=ORIGIN] [boot] [small] [browse] [bodyhit] [cleared]
// loads SCENE with every game component and the game's systems (input, renderer, UI, overlay,
// the bridge), runs the window for FRAMES frames (on an OpenGL ES 3.0 context with "gles") and
// writes the screenshot. With "overlay" it also draws a sample overlay: a texture made in code
// and registered by name at kOverlayMark, and a label clipped to kOverlayLabel. With "zoom" the
// hunt's rifle ("Hunt/Player/Rifle") is sent "Zoom" on the second frame, as the HUD's zoom
// button does.
// With "turn" an unlit orange box (probe_overlay::kTurnColor) stands 8 units behind the main
// camera, out of its view, until the third frame turns the camera level and round to face it.
// With "banner" a test banner of the second ad service is loaded and shown; with "video" its
// rewarded video is loaded and shown a few frames in. With "navigate" the UI is moved down once
// on the second frame, as a D-pad press does. With "sheet=ORIGIN" the promotion screen reads its
// sheet (document "DOC") from ORIGIN, a test server on the loopback whose authority
// SSL_CERT_FILE names. The probe's downloads never leave this machine. With "boot" the start
// scene runs first (the record, the catalogue and the ad services come up as in the game) and
// SCENE is loaded on the second frame. With "small" the window is 960 x 540, a phone's size.
// With "browse" the armory screen ("Screen") is sent its next-item messages twice a few frames
// in, as two presses of its next button do: the third rifle or skin, which a first run does not own.
// With "bodyhit" the hunt's record hears of a shot that hit a body on every frame from the third, as a hit
// zone tells it (the probe runs no physics, so no bullet flies); with "cleared" it is given a
// hunt of nine shots (hits, head shots, kills and misses over 70 s) and the hunt is cleared.
// Exit 0 on success; 2 on a bad command line; 1 with one line on standard error otherwise.
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/component_table.h"
#include "game/hunt/hunt.h"
#include "game/remote/remote.h"
#include "platform/ads/ads.h"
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
        if (platform::GameObject* rifle = engine().world().find("Hunt/Player/Rifle")) engine().sendMessage(*rifle, "Zoom");
    }

private:
    int frames_ = 0;
};

// Tells the hunt's record what the hit zones and the stage would: a body hit, or a whole hunt
// and its clear.
class HuntScript : public platform::Component {
public:
    bool clear = false;
    void onFrame() override {
        if (!engine().world().findComponent<Game>() || ++frames_ < 3) return;  // after "boot", in the hunt
        HuntStats& stats = HuntStats::of(engine());
        if (!clear) {
            // A hit every frame from the third: the marker lasts a fraction of a real second, and
            // a loaded machine may take longer than that for the frames up to the picture.
            stats.hit(stats.fired(engine().time().time, {}), false, false, 0);
            return;
        }
        if (frames_ != 3) return;
        // seconds, metres, hit, head, kill, gold
        const struct { double t; float m; bool hit, head, kill; int gold; } shots[] = {
            {4, 62, true, true, true, 3},   {11, 180, false, false, false, 0}, {17, 75, true, false, false, 0},
            {21, 74, true, false, true, 3}, {30, 118, true, true, true, 4},     {38, 240, false, false, false, 0},
            {47, 96, true, true, true, 3},  {55, 131, true, false, false, 0},  {63, 129, true, true, true, 4}};
        for (const auto& s : shots) stats.shots.push_back({s.t, {}, s.m, s.hit, s.head, s.kill, s.gold});
        stats.started = engine().time().time - 70;  // the hunt ends now, 70 s in
        engine().prefs().setInt("mode", 1);
        HuntCounters& hunt = Game::counters(engine());
        hunt.killed_mon = 5, hunt.gold = 17;
        hunt.game_state = Game::kCleared;
    }

private:
    int frames_ = 0;
};

// Puts the box behind the main camera at the first frame and turns the camera to it at the third.
class TurnToBox : public platform::Component {
public:
    void onFrame() override {
        platform::Camera* cam = platform::Camera::main(engine());
        if (!cam) return;
        platform::Transform& t = cam->transform();
        if (++frames_ == 1) {
            platform::Vec3 ahead = t.forward();
            ahead.y = 0;
            auto* box = engine().createObject("TurnBox")->addComponent<platform::MeshRenderer>();
            box->transform().localPosition = t.position() - ahead.normalized() * 8.0f;
            box->transform().localScale = {3, 3, 3};
            box->editMaterial().color = probe_overlay::kTurnColor;
            box->editMaterial().lit = false;
            yaw_ = t.eulerAngles().y;
        }
        if (frames_ == 3) t.setEulerAngles({0, yaw_ + 180, 0});
    }

private:
    int frames_ = 0;
    float yaw_ = 0;
};

// Leaves the start scene for the probed one once the start scene's objects have started.
class BootThen : public platform::Component {
public:
    std::string scene;
    void onFrame() override {
        if (++frames_ == 2) engine().loadScene(scene);
    }

private:
    int frames_ = 0;
};

// Moves an armory screen on by two rifles or skins once it has started.
class BrowseOnce : public platform::Component {
public:
    void onFrame() override {
        if (++frames_ != 5 && frames_ != 6) return;
        if (platform::GameObject* screen = engine().world().find("Screen")) {
            engine().sendMessage(*screen, "toright");
            engine().sendMessage(*screen, "rightbtn");
        }
    }

private:
    int frames_ = 0;
};

// Moves the UI's selection once, as the arrow keys or the D-pad do.
class NavigateOnce : public platform::Component {
public:
    void onFrame() override {
        if (++frames_ != 2) return;
        if (auto* ui = engine().findSystem<platform::UiSystem>()) ui->navigate(platform::NavDirection::Down);
    }

private:
    int frames_ = 0;
};

// Puts the second ad service's test banner, or its rewarded video, on screen.
class AdsOnce : public platform::Component {
public:
    bool video = false;
    void onFrame() override {
        ++frames_;
        auto request = platform::AdRequest::Builder().addTestDevice(platform::kEmulatorDevice).build();
        if (frames_ == 1 && !video) {
            banner_ = std::make_unique<platform::BannerView>(engine(), platform::kTestBannerUnit, platform::AdSize::banner(),
                                                             platform::AdPosition::Bottom);
            banner_->loadAd(request);
            banner_->show();
        }
        auto* rewarded = platform::RewardBasedVideoAd::instance(engine());
        if (frames_ == 1 && video) rewarded->loadAd(request, platform::kTestRewardedVideoUnit);
        if (frames_ == 3 && video) rewarded->show();
    }

private:
    int frames_ = 0;
    std::unique_ptr<platform::BannerView> banner_;
};

}  // namespace

int main(int argc, char** argv) {
    bool gles = false, overlay = false, zoom = false, turn = false, banner = false, video = false, navigate = false,
         boot = false, small = false, browse = false, bodyhit = false, cleared = false, bad = argc < 4;
    std::string sheetOrigin;
    for (int i = 4; i < argc; ++i) {
        std::string flag = argv[i];
        gles |= flag == "gles";
        overlay |= flag == "overlay";
        zoom |= flag == "zoom";
        turn |= flag == "turn";
        banner |= flag == "banner";
        video |= flag == "video";
        navigate |= flag == "navigate";
        boot |= flag == "boot";
        small |= flag == "small";
        browse |= flag == "browse";
        bodyhit |= flag == "bodyhit";
        cleared |= flag == "cleared";
        const bool isSheet = flag.rfind("sheet=", 0) == 0;
        if (isSheet) sheetOrigin = flag.substr(6);
        bad |= flag != "gles" && flag != "overlay" && flag != "zoom" && flag != "turn" && flag != "banner" && flag != "video" &&
               flag != "navigate" && flag != "boot" && flag != "small" && flag != "browse" && flag != "bodyhit" &&
               flag != "cleared" && !isSheet;
    }
    if (bad) {
        std::fprintf(stderr,
                     "usage: %s SCENE FRAMES SCREENSHOT.png [gles] [overlay] [zoom] [turn] [banner] [video] [navigate] "
                     "[sheet=ORIGIN] [boot] [small] [browse] [bodyhit] [cleared]\n",
                     argv[0]);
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
    if (small) window.width = 960, window.height = 540;
    platform::SystemChoice choice;
    choice.headless = false;
    choice.window = window;
    choice.physics = choice.audio = false;  // as the probe always ran: pictures only
    choice.adNetwork.fillLatency = 0;       // the probe runs a few frames
    choice.http.onlyLoopback = true;        // a test: nothing beyond this machine
    if (platform::Status s = platform::installSystems(engine, std::move(choice)); !s) {
        std::fprintf(stderr, "probe: %s\n", s.error().c_str());
        return 1;
    }
    if (platform::Status s = engine.loadSceneNow(boot ? "start" : argv[1]); !s) {
        std::fprintf(stderr, "probe: %s\n", s.error().c_str());
        return 1;
    }
    if (boot) {
        platform::GameObject* then = engine.createObject("BootThen");
        then->markSurviveSceneChanges();
        then->addComponent<BootThen>()->scene = argv[1];
    }
    if (browse) {
        platform::GameObject* b = engine.createObject("BrowseOnce");
        b->markSurviveSceneChanges();
        b->addComponent<BrowseOnce>();
    }
    if (!sheetOrigin.empty()) {
        if (GDriver* driver = engine.world().findComponent<GDriver>()) {
            driver->URL_ORIGIN = sheetOrigin;
            driver->URL_GSHEET = "DOC";
        }
    }
    if (overlay) addOverlaySample(engine);
    if (zoom) engine.createObject("ZoomOnce")->addComponent<ZoomOnce>();
    if (turn) engine.createObject("TurnToBox")->addComponent<TurnToBox>();
    if (bodyhit || cleared) {
        platform::GameObject* script = engine.createObject("HuntScript");
        script->markSurviveSceneChanges();
        script->addComponent<HuntScript>()->clear = cleared;
    }
    if (navigate) engine.createObject("NavigateOnce")->addComponent<NavigateOnce>();
    if (banner || video) {
        platform::GameObject* ads = engine.createObject("AdsOnce");
        ads->markSurviveSceneChanges();
        ads->addComponent<AdsOnce>()->video = video;
    }
    platform::Status s = platform::runWindowed(engine);
    engine.quit();
    if (!s) {
        std::fprintf(stderr, "probe: %s\n", s.error().c_str());
        return 1;
    }
    return 0;
}
