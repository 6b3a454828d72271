// game/quarry — what is hunted: target health, damage, death and reward; the dead bodies
// that replace killed targets; hit effects' timers and the damage flash; the hit sounds
// made in code; targets that move on rails.
// Uses: platform/core, physics, render and audio; the hunt counters of game/hunt; the
// cinematic camera of game/weapon (a dying target points it at its body).
// Never touches: the rifle or the bullet's flight (game/weapon).
// Next: monster makers, spawners and movers, the dead line, ammunition pickups and the
// player's contacts.
#pragma once
#include "game/quarry/hit_sound_bank.h"
#include "game/quarry/quarry_effects.h"
#include "game/quarry/rail_mover.h"
#include "game/quarry/status.h"
