// UI figures: one frame of a full screen — layout, a hit test under a moving pointer and the
// draw submission — for 300 widgets of which 100 are labels whose text changes every frame;
// and the same screen with a GUI overlay turned into the renderer's screen triangles.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include "platform/core/core.h"
#include "platform/gui/gui.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace {

platform::EngineOptions quiet() {
    platform::EngineOptions o;
    o.echoLog = false;
    o.device = platform::DeviceInfo{"0123456789", "English"};
    return o;
}

// A widget pinned by its top-left corner.
platform::GameObject* placed(platform::Engine& engine, platform::GameObject* parent, platform::Vec2 at, platform::Vec2 size) {
    platform::GameObject* o = engine.createObject("w", parent);
    auto* r = o->addComponent<platform::UiRect>();
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->position = at;
    r->size = size;
    return o;
}

// 20 panels of 15 widgets: a sprite with a hit area, a label, a progress bar, in rows.
void buildScreen(platform::Engine& engine, std::vector<platform::Label*>& labels) {
    using namespace platform;
    GameObject* root = engine.createObject("Canvas");
    root->addComponent<UiRoot>();
    for (int panel = 0; panel < 20; ++panel) {
        GameObject* p = placed(engine, root, {static_cast<float>(panel % 5) * 250.0f, static_cast<float>(panel / 5) * 170.0f},
                               {240, 160});
        for (int i = 0; i < 14; ++i) {
            GameObject* w = placed(engine, p, {static_cast<float>(i % 2) * 120.0f, static_cast<float>(i / 2) * 22.0f},
                                   {115, 20});
            if (i % 3 == 0) {
                w->addComponent<Sprite>()->sliced = true;
                w->addComponent<HitArea>();
            } else if (i % 3 == 1 && labels.size() < 100) {
                labels.push_back(w->addComponent<Label>());
            } else {
                w->addComponent<Slider>()->setValue(0.5f);
            }
        }
    }
}

void BM_UiFrameOfThreeHundredWidgets(benchmark::State& state) {
    platform::Engine engine(quiet());
    installBenchSystems(engine, {.ui = true});
    auto& ui = *engine.findSystem<platform::UiSystem>();
    std::vector<platform::Label*> labels;
    buildScreen(engine, labels);
    std::size_t widgets = engine.world().componentCount();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < labels.size(); ++i)  // a HUD sets its counters every frame
            labels[i]->text = "Kills " + std::to_string((frame + static_cast<int>(i)) % 1000);
        ui.pointerMoved(0, {static_cast<float>(frame % 1280), 300});
        ui.refresh();
        benchmark::DoNotOptimize(ui.drawList().commands.data());
    }
    state.counters["components"] = static_cast<double>(widgets);
    state.counters["labels"] = static_cast<double>(labels.size());
    state.counters["commands"] = static_cast<double>(ui.drawList().commands.size());
}
BENCHMARK(BM_UiFrameOfThreeHundredWidgets)->Unit(benchmark::kMicrosecond);

// One overlay pass of a busy HUD: 20 labels, 10 buttons, 4 textures and a text area.
void overlayPass(platform::GuiOverlay& gui) {
    gui.render();
    for (int i = 0; i < 20; ++i)
        gui.label({10, 10 + 18.0f * static_cast<float>(i), 300, 18}, "Distance " + std::to_string(100 + i) + " m");
    for (int i = 0; i < 10; ++i) gui.button({400, 10 + 40.0f * static_cast<float>(i), 160, 36}, "Button");
    for (int i = 0; i < 4; ++i) gui.drawTexture({600, 100.0f * static_cast<float>(i), 96, 96}, "weapon/scope");
    gui.textArea({700, 10, 400, 200}, "Wind 3 m/s from the west\nTarget 412 m");
    gui.gui();
}

// The conversion the renderer does after the GUI pass: the UI's quads and text runs (glyphs
// from the atlas, already drawn) and the overlay's meshes into batched screen triangles.
void BM_ScreenLayersOfTheUiAndAnOverlay(benchmark::State& state) {
    platform::Engine engine(quiet());
    installBenchSystems(engine, {.renderer = true, .ui = true, .gui = true});
    auto& renderer = *engine.findSystem<platform::Renderer>();
    auto& ui = *engine.findSystem<platform::UiSystem>();
    auto& gui = *engine.findSystem<platform::GuiOverlay>();
    renderer.registerTexture("weapon/scope", std::make_shared<platform::Texture>(64, 64));
    renderer.registerTexture(platform::kGuiFontTexture, std::make_shared<platform::Texture>(4, 4));
    std::vector<platform::Label*> labels;
    buildScreen(engine, labels);
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i]->text = "Kills " + std::to_string(i);
    ui.refresh();
    overlayPass(gui);
    const platform::ScreenLayer layers[] = {{&ui.drawList(), ui.font()}, {&gui.drawList(), nullptr}};
    renderer.drawScreen(layers);  // the glyphs are drawn into the atlas once
    for (auto _ : state) {
        renderer.drawScreen(layers);
        benchmark::DoNotOptimize(renderer.screenFrame().indices.data());
    }
    state.counters["triangles"] = static_cast<double>(renderer.screenFrame().indices.size() / 3);
    state.counters["batches"] = static_cast<double>(renderer.screenFrame().batches.size());
}
BENCHMARK(BM_ScreenLayersOfTheUiAndAnOverlay)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A shop's scrolling list: `cards` cards of a framed sprite that takes the pointer, an icon, a
// name and a price, stacked under one another; about six fit on the screen.
void buildCardList(platform::Engine& engine, int cards) {
    using namespace platform;
    GameObject* root = engine.createObject("Canvas");
    root->addComponent<UiRoot>();
    GameObject* list = placed(engine, root, {100, 0}, {400, static_cast<float>(cards) * 130.0f});
    for (int i = 0; i < cards; ++i) {
        GameObject* card = placed(engine, list, {0, static_cast<float>(i) * 130.0f}, {400, 120});
        auto* frame = card->addComponent<Sprite>();
        frame->sliced = true;
        frame->imageSize = {32, 32};
        frame->borderMin = frame->borderMax = {8, 8};
        card->addComponent<HitArea>();
        placed(engine, card, {10, 10}, {100, 100})->addComponent<Sprite>()->image = "icons/rifle";
        placed(engine, card, {120, 10}, {270, 40})->addComponent<Label>()->text = "Rifle " + std::to_string(i);
        auto* price = placed(engine, card, {120, 60}, {270, 40})->addComponent<Label>();
        price->text = std::to_string(1000 + 50 * i) + " G";
        price->alignment = 5;
    }
}

}  // namespace

// A UI frame of that list while nothing changes and the mouse rests on a card: the UI's
// render step (hover, layout, draw list) and the renderer turning it into screen triangles.
void BM_UiListOfCardsAtRest(benchmark::State& state) {
    platform::Engine engine(quiet());
    auto& renderer = platform::installRenderer(engine);
    auto& ui = static_cast<platform::UiSystem&>(engine.addSystem(std::make_unique<platform::UiSystem>(engine)));
    renderer.registerTexture("icons/rifle", std::make_shared<platform::Texture>(16, 16));
    buildCardList(engine, static_cast<int>(state.range(0)));
    ui.pointerMoved(0, {300, 200});
    ui.render();
    const platform::ScreenLayer layers[] = {{&ui.drawList(), ui.font()}};
    renderer.drawScreen(layers);
    for (auto _ : state) {
        ui.render();
        renderer.drawScreen(layers);
        benchmark::DoNotOptimize(renderer.screenFrame().indices.data());
    }
    state.counters["commands"] = static_cast<double>(ui.drawList().commands.size());
    state.counters["triangles"] = static_cast<double>(renderer.screenFrame().indices.size() / 3);
}
BENCHMARK(BM_UiListOfCardsAtRest)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
