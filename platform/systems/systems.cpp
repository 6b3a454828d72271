/*
 * Fills an engine with the systems a SystemChoice asks for, then ties an opened window to the GPU
 * and to input. A window that fails to open ends the call before anything is added here. A GPU
 * failure ends it with the chosen systems already in the engine.
 */
#include "platform/systems/systems.h"

#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/net/net.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "platform/uibridge/uibridge.h"

namespace platform {

Status installSystems(Engine& engine, SystemChoice choice) {
    Window* window = nullptr;
    if (choice.window) {
        auto opened = Window::open(engine, *choice.window);
        if (!opened) return Error{opened.error()};
        window = static_cast<Window*>(&engine.addSystem(std::move(*opened)));
    } else if (choice.events) {
        // Reached only without a window; when both are chosen, `events` goes unused.
        engine.addSystem(std::move(choice.events));
    }
    Input* input = choice.input ? &installInput(engine) : nullptr;
    if (choice.physics) installPhysics(engine);
    if (choice.audio) installAudio(engine, choice.headless);
    // A window brings the renderer in even when `renderer` is false.
    if (choice.renderer || window) installRenderer(engine);
    if (choice.ui && !engine.findSystem<UiSystem>()) engine.addSystem(std::make_unique<UiSystem>(engine));
    if (choice.gui && !engine.findSystem<GuiOverlay>()) engine.addSystem(std::make_unique<GuiOverlay>(engine));
    if (choice.ads) installAds(engine, choice.adNetwork);
    if (choice.bridge) installUiBridge(engine);
    if (choice.net) installNet(engine, choice.headless, std::move(choice.http));
    if (window) {
        if (Status gpu = useGpu(engine, *window); !gpu) return gpu;
        // The listener keeps a bare pointer, so the input system must live as long as the window
        // sends events.
        if (input) window->addEventListener([input](const void* e) { input->handleSdlEvent(e); });
        window->syncScreen();
    }
    return {};
}

}  // namespace platform
