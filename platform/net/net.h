// platform/net — the game's reach beyond the device: HTTP GET of a text or an image, and
// store pages opened in the system browser.
// Owns: the Http engine system, with its transfer thread and the bounds every transfer keeps (https only,
// full certificate checks, time-outs, redirects, body and picture caps; in runs that must stay
// on this machine, the loopback only), and the Browser system.
// Uses: platform/core (the engine systems, waiting routines that await a download),
// libcurl on OpenSSL (http.cpp only), the texture loader of platform/render (pictures are
// decoded on the transfer thread), platform/system's browser opening (browser.cpp only).
// Never touches: the game's rules, the preference store, nor any file: nothing downloaded is
// kept on the device or run.
#pragma once
#include "platform/net/browser.h"
#include "platform/net/http.h"

namespace platform {

// Adds the Http and Browser systems to the engine; headless, the browser only logs. Called by
// platform/systems only, in its place in the frame's order.
void installNet(Engine& engine, bool headless, HttpOptions options = {});

}  // namespace platform
