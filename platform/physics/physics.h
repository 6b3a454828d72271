// platform/physics — the physics world the hunt runs on.
// Owns: the collision world and its simulation step, colliders (box, sphere, capsule, mesh,
// terrain heightfield; solid or trigger), rigid bodies with their pushes and herds (bodies
// of one herd pass through each other, told apart before any pair is made), the character
// mover, the 2D body of the top-down scenes, contacts delivered to components, ray casts
// with layer masks, and the Heightfield data a terrain is drawn from.
// Uses: platform/core (objects, transforms, components, the fixed step, the log) and
// Bullet, which stays inside this folder's sources. Each step re-reads only the entries whose
// transforms counted a move (Transform::version) since the step before.
// Never touches: rendering, audio, input, windows, nor any game rule; it never calls a
// component from inside the simulation.
#pragma once
#include "platform/physics/body2d.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/heightfield.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
