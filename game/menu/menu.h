// game/menu — how the screens' buttons reach the game.
// Owns: the message buttons (Button, UIButtonMessageInt) that turn UI events into named
// messages, the gallery's MessageProbe, and the timed loading screens: loading, and
// loading_sur, which leads to the survival map the player chose ("SM").
// Uses: platform/core (components, named messages, the preference store), platform/ui
// (highlight and control scheme).
// Never touches: widget layout or drawing, the input devices, nor the screens' own rules.
#pragma once
#include "game/menu/loading.h"
#include "game/menu/message_button.h"
