// game/weapon — the rifle and the shot: the weapon catalogue, camera look and touch areas,
// the rifle controller, its desktop and gamepad controls, its sounds and overlay textures made
// in code, the bullet and its hit zones, the cinematic bullet camera, the help overlay, and the
// walking input (left-half drag, "Horizontal"/"Vertical" axes, "Jump" sent to the player).
// Uses: platform/core, platform/physics, platform/render, platform/audio, platform/input,
// platform/anim, platform/gui (the overlay) and platform/uibridge (whether the UI took this
// frame's click); the hunt counters of game/hunt; a target's Status
// of game/quarry, which the hit zones hurt; the player's bullet-camera setting of game/menu;
// the game's root pace.h, which keeps the per-frame rules (zoom, look, time-scale easing) at
// one pace.
// Never touches: the save format (it reads and changes the record only through DataManager),
// nor the hunt's HUD and forms (it reads and writes only the hunt counters, through
// game/hunt/hunt_counters.h, and sends "pause" and "resume").
#pragma once
#include "game/weapon/as_action_camera.h"
#include "game/weapon/as_action_preset.h"
#include "game/weapon/as_bullet.h"
#include "game/weapon/as_bullet_hiter.h"
#include "game/weapon/data_base_script.h"
#include "game/weapon/desktop_controls.h"
#include "game/weapon/gun.h"
#include "game/weapon/mouse_looking.h"
#include "game/weapon/rifle_kit.h"
#include "game/weapon/touch_screen_val.h"
#include "game/weapon/walk_controls.h"
#include "game/weapon/how_to.h"
