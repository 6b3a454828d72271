// Rigidbody: makes its object (with the colliders on it and below it) a simulated body.
// A dynamic body moves by gravity, pushes and contacts and writes its pose back to its
// object after each physics step; a kinematic body follows its object's transform and
// pushes dynamic ones. Setting the object's transform moves a dynamic body there too.
// Without a physics world the body is data only: velocities can be set and read, and
// instant pushes change them, but nothing moves.
#pragma once
#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/physics/physics_types.h"

namespace platform {

class PhysicsWorld;

namespace physics_detail {
struct Entry;
}

class Rigidbody : public Component {
public:
    float mass() const { return mass_; }
    void setMass(float mass) { change(mass_, mass); }
    // Linear drag: each physics step the velocity is divided by (1 + drag x step).
    float drag() const { return drag_; }
    void setDrag(float drag) { change(drag_, drag); }
    // Angular drag, applied the same way to the spin.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag) { change(angularDrag_, drag); }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use) { change(useGravity_, use); }
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic) { change(isKinematic_, kinematic); }
    // Whether contacts and pushes leave the body's rotation alone.
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze) { change(freezeRotation_, freeze); }
    // Bodies of one herd (1 to 255; 0 for none) pass through each other: no contact between
    // two of them is made, tracked or solved, so a crowd of them costs what each one meets
    // outside the herd. Everything else (ground, walls, triggers, rays) they meet as before.
    int herd() const { return herd_; }
    void setHerd(int herd) { change(herd_, std::clamp(herd, 0, kMaxHerd)); }
    static constexpr int kMaxHerd = 255;

    // World velocity in units per second.
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    // World spin in degrees per second about each axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 degreesPerSecond);

    // Pushes through the centre of mass; Force and Acceleration act over the next physics step only.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Pushes at a world point, which also spins the body.
    void addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);

    // Scene data: "mass", "drag", "angularDrag", "useGravity", "isKinematic", "freezeRotation",
    // "herd", "velocity" and "angularVelocity" (the motion it starts with).
    static void describe(TypeBuilder<Rigidbody>& t);
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    // Asks the world to rebuild the body after a change of its settings.
    void rebuild();
    template <class T>
    void change(T& setting, T value) {
        setting = value;
        rebuild();
    }
    // The world's simulated body, built first if it is due; null without a world.
    physics_detail::Entry* liveEntry() const;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    int herd_ = 0;
    Vec3 velocity_{};         // the motion while no world simulates the body
    Vec3 angularVelocity_{};  // degrees per second
    physics_detail::Entry* entry_ = nullptr;  // the world's entry while this body is in it
    PhysicsWorld* world_ = nullptr;
};

}  // namespace platform
