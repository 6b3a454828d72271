// game/hunt — the rules of one hunt: the hunt counters (hunt_counters.h, the leaf header their
// writers include, with who writes and reads each), the hunt controller Game with its HUD,
// pause, game over and clear and the exits from a hunt; the mission stage table and its
// progress (hunting_ammo: map, layout, ammunition, the clear 3 s after the target); and the
// end-of-hunt sounds made in code.
// Uses: platform/core; platform/ui, platform/audio, platform/input and platform/render (the
// HUD's widgets, the end sounds, the back key, the skins); platform/prefs (the plain keys a hunt
// reads and raises); game/save for the record, the weapon catalogue of game/weapon, game/ads for
// interstitials.
// Never touches: how a shot flies or a target dies (game/weapon, game/quarry).
#pragma once
#include "game/hunt/game.h"
#include "game/hunt/hunt_counters.h"
#include "game/hunt/hunt_sounds.h"
#include "game/hunt/hunting_ammo.h"
