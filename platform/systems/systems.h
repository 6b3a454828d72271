// platform/systems — the one place that installs the engine systems, in the frame's order, for
// the program (window build and --headless), the tests and the benchmarks.
// Owns: that order.
// Uses: platform/core and every platform engine system: platform/window, platform/input,
// platform/physics, platform/audio, platform/render, platform/ui, platform/gui (the overlay),
// platform/ads, platform/uibridge, platform/net.
// Never touches: what any of them does, nor any game rule.
//
// The order (each frame step calls the systems in it):
//   1. device events: the window's event pump (window build), or a stand-in (tests); first, so
//      that what happened before the frame reaches input in this frame
//   2. input      applies the frame's events: keys, pointer, fingers, pads, the control scheme
//   3. physics    the fixed steps and their contacts
//   4. audio      sources and the listener (silent when headless)
//   5. renderer   the scene (null backend when headless, the GPU one in the window build)
//   6. UI         layout, hit tests, pointer messages
//   7. GUI overlay the immediate-mode pass
//   8. ads        the ad services: a card on screen takes the frame's input before the bridge
//                 feeds it to 6 and 7, holds the clock, and is drawn over everything
//   9. UI bridge  feeds 6 and 7 from input at the frame's start, draws them (and 8's card)
//                 after the GUI pass
//  10. network    downloads (Http) finished at the frame's start, after the bridge's feed, so a
//                 routine awaiting one resumes in that frame's routine pass; the system browser
//                 for store pages (https only; headless it only logs)
#pragma once
#include <memory>
#include <optional>

#include "platform/ads/ad_network.h"
#include "platform/core/engine.h"
#include "platform/net/http.h"
#include "platform/window/window.h"

namespace platform {

// Which systems an engine gets. Leaving one out keeps the others in the same order.
struct SystemChoice {
    bool headless = true;                  // no audio device, the null render backend
    std::optional<WindowOptions> window;   // the window build: opens the window first
    std::unique_ptr<EngineSystem> events;  // in the window's place when there is none (tests)
    bool input = true;
    bool physics = true;
    bool audio = true;
    bool renderer = true;
    bool ui = true;
    bool gui = true;
    bool ads = true;
    AdNetworkSettings adNetwork;  // how the simulated ad network behaves
    bool bridge = true;  // between input and the UI and overlay
    bool net = true;     // downloads and the system browser (headless: the browser only logs)
    HttpOptions http;    // the downloads' bounds, certificates, and whether they may leave this machine
};

// Installs the chosen systems in the order above; fails only when the window cannot open.
Status installSystems(Engine& engine, SystemChoice choice);

}  // namespace platform
