// game/weapon — the rifle and the shot: the weapon catalogue, camera look and touch areas,
// the rifle controller, the bullet and its hit zones, the cinematic bullet camera, the help overlay.
// Uses: platform/core (and the physics, render, input, audio and overlay systems as they join).
// Never touches: the save format (it reads and changes the record only through DataManager).
#pragma once
#include "game/weapon/data_base_script.h"
