// game/menu — how the screens' buttons reach the game.
// Owns: the message buttons (Button, UIButtonMessageInt) that turn UI events into named
// messages, the gallery's MessageProbe, and the timed loading screens (loading).
// Uses: platform/core (components, named messages), platform/ui (highlight and control scheme).
// Never touches: widget layout or drawing, the input devices, nor the screens' own rules.
// Next: the screens and their flow (logo, main menu, stage and map selection, back buttons),
// music and fonts.
#pragma once
#include "game/menu/loading.h"
#include "game/menu/message_button.h"
