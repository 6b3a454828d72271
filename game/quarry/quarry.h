// game/quarry — what is hunted: target health, damage, death and reward; monster makers,
// spawners and movers; the dead line; ammunition pickups and the player's contacts.
// Uses: platform/core and physics; the hunt counters of game/hunt.
// Never touches: the rifle or the bullet's flight (game/weapon).
#pragma once
