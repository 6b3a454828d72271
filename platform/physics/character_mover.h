// CharacterMover: an upright capsule that walks instead of being simulated. move() sweeps
// it through the world at once, sliding along what it meets and climbing steps up to
// `stepOffset`; gravity pulls it down each physics step when `useGravity` is set. It is
// also a collider: rays meet it, triggers see it, and dynamic bodies are pushed by it.
// Its size is its own: the object's scale does not change it.
// Without a physics world move() simply shifts the object and nothing is ever under it.
#pragma once
#include "platform/physics/collider.h"

namespace platform {

// What a move() ran into.
struct MoveResult {
    bool sides = false;  // something in the way sideways
    bool above = false;  // something overhead
    bool below = false;  // standing on something
};

class CharacterMover : public Collider {
public:
    Shape shape() const override { return Shape::Mover; }
    float height() const { return height_; }
    float radius() const { return radius_; }
    float stepOffset() const { return stepOffset_; }
    float slopeLimit() const { return slopeLimit_; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use) { useGravity_ = use; }

    // Moves by `motion` (world units) now, stopping at and sliding along what is in the way.
    MoveResult move(Vec3 motion);
    // Whether the last move ended standing on something.
    bool isGrounded() const { return grounded_; }
    // Speed of the fall that gravity builds up (negative: down); a jump can set it.
    float verticalSpeed() const { return verticalSpeed_; }
    void setVerticalSpeed(float speed) { verticalSpeed_ = speed; }

    // Scene data: "center", "height", "radius", "stepOffset", "slopeLimit" (degrees), "useGravity".
    static void describe(TypeBuilder<CharacterMover>& t);

private:
    friend class PhysicsWorld;
    float height_ = 2;
    float radius_ = 0.5f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45;
    bool useGravity_ = true;
    bool grounded_ = false;
    float verticalSpeed_ = 0;
};

}  // namespace platform
