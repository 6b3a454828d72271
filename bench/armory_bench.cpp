// Armory figures: one frame of the weapon screen — the screen's own step, a hit test under a
// moving pointer, the UI's layout and draw list and the renderer's screen batches — while the
// player browses a rifle every frame (labels, bars and controls all change), and at rest;
// and the batches of the UI gallery's screen; the browsing frame again in Japanese and Thai
// (CJK and Thai faces, shaped lines) beside English.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/armory/armory.h"
#include "game/component_table.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "platform/systems/systems.h"
#include "platform/ui/ui.h"

namespace {

struct ScreenBench {
    platform::Engine engine;
    platform::Renderer* renderer = nullptr;
    platform::UiSystem* ui = nullptr;
    std::filesystem::path dir;
    bool ok = false;

    explicit ScreenBench(const std::string& scene, const std::string& language = "en") : engine(options()) {
        registerComponents(engine.registry());
        // The frame's UI part is driven by hand below, so the bridge that would also draw it stays out.
        platform::SystemChoice choice;
        choice.physics = choice.gui = choice.ads = choice.bridge = false;
        if (!platform::installSystems(engine, std::move(choice))) return;
        renderer = engine.findSystem<platform::Renderer>();
        ui = engine.findSystem<platform::UiSystem>();
        dir = std::filesystem::temp_directory_path() / ("scopehunt-bench-" + std::to_string(engine.serial()));
        auto store = platform::PreferenceStore::open(dir);
        if (!store) return;
        engine.setPrefs(std::move(*store));
        ok = engine.loadSceneNow("start").ok();
        engine.runFrames(1);
        ui->setLanguage(language);
        ok = ok && engine.loadSceneNow(scene).ok();
        engine.runFrames(2);
    }
    ~ScreenBench() { std::filesystem::remove_all(dir); }
    static platform::EngineOptions options() {
        platform::EngineOptions o;
        o.echoLog = false;
        o.device = platform::DeviceInfo{"0123456789", "English"};
        return o;
    }
    // The UI's part of a frame: hit test, layout and draw list, screen batches.
    void uiFrame(platform::Vec2 pointer) {
        ui->pointerMoved(0, pointer);
        ui->refresh();
        const platform::ScreenLayer layers[] = {{&ui->drawList(), ui->font()}};
        renderer->drawScreen(layers);
    }
    double batches() const { return static_cast<double>(renderer->screenFrame().batches.size()); }
};

void browseWeapons(benchmark::State& state, const std::string& language) {
    ScreenBench b("weapon", language);
    if (!b.ok) return state.SkipWithError("the weapon screen could not be opened");
    auto* screen = b.engine.world().findComponent<weapon_script>();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        if (frame % 2) screen->toright();
        else screen->toleft();
        screen->onFrame();
        b.uiFrame({static_cast<float>(frame % 1280), 380});
    }
    state.counters["batches"] = b.batches();
}

void BM_WeaponScreenFrameBrowsing(benchmark::State& state) { browseWeapons(state, "en"); }
BENCHMARK(BM_WeaponScreenFrameBrowsing)->Unit(benchmark::kMicrosecond);

// The same frame in the languages whose text costs most to shape and draw: within 1.2x of English.
void BM_WeaponScreenFrameBrowsingJapanese(benchmark::State& state) { browseWeapons(state, "ja"); }
BENCHMARK(BM_WeaponScreenFrameBrowsingJapanese)->Unit(benchmark::kMicrosecond);
void BM_WeaponScreenFrameBrowsingThai(benchmark::State& state) { browseWeapons(state, "th"); }
BENCHMARK(BM_WeaponScreenFrameBrowsingThai)->Unit(benchmark::kMicrosecond);

void BM_WeaponScreenFrameAtRest(benchmark::State& state) {
    ScreenBench b("weapon");
    if (!b.ok) return state.SkipWithError("the weapon screen could not be opened");
    auto* screen = b.engine.world().findComponent<weapon_script>();
    for (auto _ : state) {
        screen->onFrame();
        b.uiFrame({1000, 600});
    }
    state.counters["batches"] = b.batches();
}
BENCHMARK(BM_WeaponScreenFrameAtRest)->Unit(benchmark::kMicrosecond);

void BM_GalleryScreenFrame(benchmark::State& state) {
    ScreenBench b("ui_gallery");
    if (!b.ok) return state.SkipWithError("the gallery could not be opened");
    for (auto _ : state) b.uiFrame({640, 360});
    state.counters["batches"] = b.batches();
}
BENCHMARK(BM_GalleryScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
