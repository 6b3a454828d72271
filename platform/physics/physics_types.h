// The values the physics world hands to the game: contacts, ray hits, force modes and
// layer masks. No physics library type appears here.
#pragma once
#include <cstdint>
#include <limits>
#include <string>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {

class Collider;
class Rigidbody;

// How a push changes a body's motion.
enum class ForceMode {
    Force,           // spread over the next physics step; the body's mass divides it
    Acceleration,    // spread over the next physics step; mass is ignored
    Impulse,         // at once; the body's mass divides it
    VelocityChange,  // at once; mass is ignored
};

// Layer masks are 32-bit ints as scene data writes them: bit n set means layer n is seen.
inline constexpr int kAllLayers = -1;

// Whether `layer` (0 to 31) is one of the layers `mask` lets through.
inline constexpr bool layerInMask(int layer, int mask) {
    return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(mask) >> layer) & 1u) != 0;
}

// A ray length without end: the ray reaches past everything in the world.
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// One touch between two colliders, as seen from one side ("this side" is the receiver).
struct Contact {
    Ref<Collider> collider;     // the other side's collider
    ObjectRef object;           // the other collider's scene object
    Ref<Rigidbody> body;        // the body the other collider moves with; empty when it has none
    ObjectRef bodyObject;       // the other body's scene object, or the other collider's when it has no body
    std::string tag;            // tag of bodyObject
    Ref<Collider> ownCollider;  // this side's collider that touched
    Vec3 point;                 // world point between the two surfaces
    Vec3 normal;                // unit normal pointing from the other side toward this side
    Vec3 relativeVelocity;      // the other side's velocity minus this side's at the point, as the step began
};

// Where a ray met a collider.
struct RaycastHit {
    Vec3 point;             // world point on the collider's surface
    Vec3 normal;            // unit surface normal at the point
    float distance = 0;     // from the ray's origin to the point
    Ref<Collider> collider; // the collider met; reads empty once it is removed
    Ref<Rigidbody> body;    // the body that collider moves with; empty for static colliders
    ObjectRef object;       // the collider's scene object
};

}  // namespace platform
