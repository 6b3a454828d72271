// game/hunt — the rules of one hunt: the hunt counters (hunt_counters.h, the leaf header their
// writers include, with who writes and reads each), the hunt controller Game with its HUD,
// pause, game over and clear and the exits from a hunt; the mission stage table and its
// progress (hunting_ammo: map, layout, ammunition, the clear 3 s after the target); the hunt's
// statistics (hunt_stats.h, a leaf header like the counters': every shot, where it struck,
// what it hit) with the HUD's hit marker and pops (HitFeedback) and the end forms' results
// card and shot plot (HuntResults, ShotPlot, which keep each survival map's best), a panel
// shown only in play (PlayingOnly); the end-of-hunt and kill sounds made in code; and the
// first hunt's guide (HuntGuide), whose steps it shows one at a time as the player does them.
// Uses: platform/core; platform/ui, platform/audio, platform/input and platform/render (the
// HUD's widgets, the end sounds, the back key, the skins); platform/prefs (the plain keys a hunt
// reads and raises); game/save for the record, the weapon catalogue of game/weapon and what
// the guide reads of the rifle and the look (scope up, view turned, breath held), game/ads for
// interstitials, game/menu for the player's settings (whether the guide is due).
// Never touches: how a shot flies or a target dies (game/weapon, game/quarry).
#pragma once
#include "game/hunt/game.h"
#include "game/hunt/hit_feedback.h"
#include "game/hunt/hunt_counters.h"
#include "game/hunt/hunt_guide.h"
#include "game/hunt/hunt_results.h"
#include "game/hunt/hunt_sounds.h"
#include "game/hunt/hunt_stats.h"
#include "game/hunt/hunting_ammo.h"
#include "game/hunt/playing_only.h"
