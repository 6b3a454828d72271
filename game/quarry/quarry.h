// game/quarry — what is hunted: target health, damage, death and reward; the dead bodies
// that replace killed targets; hit effects' timers and the damage flash; the hit sounds
// made in code; targets that move on rails; monster makers, the monsters' walk to
// "Monster_TargetPos", the dead line, keep-alive spawners, wanderers and practice targets
// that stand back up; ammunition pickups, the player's contacts, the jump.
// Uses: platform/core, platform/physics, platform/render, platform/audio, platform/gui (the
// damage flash's test button); the hunt counters of game/hunt (reads
// `game_state`; the dead line and the player's contact write 9, pickups add to `ammo`); the
// cinematic camera of game/weapon (a dying target points it at its body); the game's root
// pace.h (the monsters' walk and the wanderers' thinking keep one pace at any frame rate).
// Never touches: the rifle or the bullet's flight (game/weapon), the walking input
// (game/weapon, which only sends "Jump").
#pragma once
#include "game/quarry/hit_sound_bank.h"
#include "game/quarry/pickups.h"
#include "game/quarry/quarry_effects.h"
#include "game/quarry/rail_mover.h"
#include "game/quarry/spawning.h"
#include "game/quarry/status.h"
