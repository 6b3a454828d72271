// platform/ads — the two ad services the game earns through, shaped like the SDKs of real ad
// networks, over a simulated network of our own that shows real, visible house ads.
// Owns: the first service (a game id and placement ids: initialise, is a placement ready,
// show, banner position, show banner), the second (ad units: requests naming test devices,
// banner views, interstitials, the single rewarded-video object and its notifications), the
// simulated network behind both (fill latency, fill rate, failures, interstitial pacing, test
// units) with its own notification thread, and the ad cards the player sees.
// Uses: platform/core (the engine's systems, clocks and handles), platform/input (a card takes
// the pointer), platform/ui (a card is laid out with the UI's font into a draw list of the UI's
// kind, which the UI bridge hands to the renderer over everything).
// Never touches: the player record or any game rule; it only calls back.
#pragma once
#include "platform/ads/ad_network.h"
#include "platform/ads/ad_system.h"
