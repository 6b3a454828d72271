// How the player is steering the game right now: the last kind of device used.
#pragma once

namespace platform {

enum class ControlScheme { Mouse = 0, Touch = 1, Controller = 2 };

}  // namespace platform
