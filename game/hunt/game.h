// Game, the controller of one hunt, with the types its HUD fields hold (labels, the scroll
// bar, skin materials, sound clips) for code that works with them. Components that only read
// or write the hunt counters include game/hunt/hunt_counters.h instead.
#pragma once
#include "game/hunt/hunt_counters.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/render/material.h"
#include "platform/ui/widgets.h"
