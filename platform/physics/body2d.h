// Body2D: a body that moves in the x-y plane under pushes, gravity and drag, for the
// top-down scenes. It does not collide; the physics world advances it each physics step
// and writes its x and y into its object's position.
#pragma once
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/physics/physics_types.h"

namespace platform {

class Body2D : public Component {
public:
    float mass() const { return mass_; }
    void setMass(float mass) { mass_ = mass; }
    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 velocity) { velocity_ = velocity; }
    // Multiplies the world's gravity (its x and y) for this body; 0 for top-down movers.
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale) { gravityScale_ = scale; }
    // Each physics step the velocity is divided by (1 + linearDrag x step).
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float drag) { linearDrag_ = drag; }

    // Force and Acceleration act over the next physics step only; the others at once.
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    // One physics step of `dt` seconds under `gravity`; the world calls it.
    void step(float dt, Vec2 gravity);

    // Scene data: "mass", "gravityScale", "linearDrag", "velocity".
    static void describe(TypeBuilder<Body2D>& t);
    void onEnable() override;
    void onDisable() override;

private:
    float mass_ = 1;
    float gravityScale_ = 1;
    float linearDrag_ = 0;
    Vec2 velocity_{};
    Vec2 pendingAcceleration_{};  // from Force and Acceleration pushes, for the next step
};

}  // namespace platform
