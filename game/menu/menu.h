// game/menu — how the screens' buttons reach the game.
// Owns: the message buttons (Button, UIButtonMessageInt) that turn UI events into named
// messages, and the gallery's MessageProbe.
// Uses: platform/core (components, named messages), platform/ui (highlight and control scheme).
// Never touches: widget layout or drawing, the input devices, nor the screens' own rules.
#pragma once
#include "game/menu/message_button.h"
