// game/presentation — what the game shows besides play: scene decoration and diagnostics.
// Owns: the decoration behaviours (billboards, water speed, display stands, sliding panels,
// sprites sorted by height, the top-down walker, effects that end themselves, the lightmapped
// map piece, start-up messages), one shape for a drawn terrain and its ground
// (TerrainGround), the hunted targets' flinch when a hit costs them health (HitFlinch) and
// the on-screen debug log (DebugManager).
// Uses: platform/core (components), platform/anim, platform/render, platform/physics (2D
// bodies; a terrain's collider made from its drawing, or drawn from it), platform/input (axes),
// platform/gui (the overlay the debug log draws with), game/quarry (a target's health, read only),
// the game's root pace.h (stands and drag-to-turn keep one pace at any frame rate).
// Never touches: the player record, hunts or screens' rules.
#pragma once
#include "game/presentation/debug_manager.h"
#include "game/presentation/decoration.h"
#include "game/presentation/hit_flinch.h"
#include "game/presentation/light_map.h"
#include "game/presentation/particle_setting.h"
#include "game/presentation/sprite_sorting.h"
#include "game/presentation/terrain_ground.h"
