// game/presentation — what the game shows besides play: scene decoration and diagnostics.
// Owns: the on-screen debug log (DebugManager); the ground under a drawn terrain (TerrainGround).
// Uses: platform/core (components), platform/gui (the overlay it draws with), platform/render
// and platform/physics (a terrain's drawn heights made into its collider).
// Never touches: the player record, hunts or screens' rules.
#pragma once
#include "game/presentation/debug_manager.h"
#include "game/presentation/terrain_ground.h"
