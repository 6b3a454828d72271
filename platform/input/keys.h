// Private to platform/input: how SDL's key and controller codes map to the game's enums.
#pragma once
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>

#include "platform/input/input.h"

namespace platform::input_detail {

Key keyFromSdl(SDL_Keycode code);
SDL_Keycode sdlFromKey(Key key);
// GamepadButton::Count / GamepadAxis::Count for codes the game does not use.
GamepadButton padButtonFromSdl(int sdlButton);
int sdlFromPadButton(GamepadButton button);
GamepadAxis padAxisFromSdl(int sdlAxis);
int sdlFromPadAxis(GamepadAxis axis);

}  // namespace platform::input_detail
