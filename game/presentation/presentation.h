// game/presentation — what the game shows besides play: scene decoration and diagnostics.
// Owns: the on-screen debug log (DebugManager) and the hunted targets' flinch when a hit
// costs them health (HitFlinch).
// Uses: platform/core (components), platform/gui (the overlay it draws with), platform/anim
// (the clips a flinch plays), game/quarry (a target's health, read only).
// Never touches: the player record, hunts or screens' rules.
#pragma once
#include "game/presentation/debug_manager.h"
#include "game/presentation/hit_flinch.h"
