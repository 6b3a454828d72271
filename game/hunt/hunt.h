// game/hunt — the rules of one hunt: the hunt counters, HUD, pause, game over and clear, the
// exits from a hunt, and the mission stage table; and the end-of-hunt sounds made in code.
// Uses: platform/core and the UI, audio, input and render components; game/save for the
// record, game/weapon for the catalogue, game/ads for interstitials.
// Never touches: how a shot flies or a target dies (game/weapon, game/quarry).
#pragma once
#include "game/hunt/game.h"
#include "game/hunt/hunt_sounds.h"
#include "game/hunt/hunting_ammo.h"
