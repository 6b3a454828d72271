// game/presentation — what the game shows besides play: scene decoration and diagnostics.
// Owns: the on-screen debug log (DebugManager).
// Uses: platform/core (components), platform/gui (the overlay it draws with).
// Never touches: the player record, hunts or screens' rules.
// Next: the scene decoration behaviours (billboards, water, turntables, slide-ins and the like).
#pragma once
#include "game/presentation/debug_manager.h"
