// PhysicsWorld: the collision world and its simulation, joined to the engine's frame.
//
// One physics step per engine fixed step, of exactly engine.time().fixedDeltaTime (so a
// shortened step really is shorter, and time scale 0 runs none). Inside the step, in order:
//   1. colliders and bodies changed since the last step are (re)built;
//   2. static colliders, triggers, kinematic bodies and character movers take their
//      objects' poses; a dynamic body whose object was moved by hand is put there;
//   3. character movers fall under gravity;
//   4. the simulation advances one step; pushes of the Force and Acceleration kinds made
//      since the last step act over it and are then used up;
//   5. dynamic bodies write their poses back to their objects; 2D bodies advance;
//   6. the touches of the step are compared with those of the step before.
// Then, in the engine's afterFixedStep, contacts that began (and trigger contacts that
// ended) are delivered to the components on both colliders' objects, and on the body's
// object when a collider moves with a body on another object. A contact is never
// delivered from inside the simulation, and is dropped when either side's object is
// being removed by then. A collider that leaves the world (disabled, hidden or removed)
// ends its touches without a trigger end.
//
// Queries see the world as of the last step, plus anything built and any character mover
// moved since. An all-hits ray returns one hit per collider (where it first meets it), in
// the collision world's own order with terrains last; that order is stable for the same
// scene but is not by distance. A ray that starts inside a box, sphere, capsule or convex
// mesh does not meet that shape; triangle meshes and terrains are met from either side.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics_types.h"

namespace platform {

class Body2D;
class CharacterMover;
class Collider;
class Rigidbody;
struct MoveResult;

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // Nearest hit along the ray within `maxDistance`, on colliders whose layer is in `layerMask`.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfiniteDistance,
                                      int layerMask = kAllLayers);
    // Every collider the ray meets, once each at its nearest point, in the world's own order.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfiniteDistance,
                                       int layerMask = kAllLayers);
    // Nearest hit straight down from `point`, however far.
    std::optional<RaycastHit> groundBelow(Vec3 point, int layerMask = kAllLayers);
    // Whether an enabled terrain is in the scene, and the object of the first one in scene order.
    bool hasTerrain() const { return terrainObject() != nullptr; }
    GameObject* terrainObject() const;

    // Gravity of the 3D bodies and movers; its x and y also pull 2D bodies.
    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 gravity);
    // Whether rays meet trigger colliders (they do unless told otherwise).
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    void fixedStep(float dt) override;
    void afterFixedStep() override;
    void objectRemoved(GameObject& object) override;

    class Impl;  // the Bullet side, in bullet_world.h, which only the physics sources include

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterMover;
    friend class Body2D;
    friend PhysicsWorld& installPhysics(Engine& engine);
    static PhysicsWorld* of(const Engine& engine) { return engine.findSystem<PhysicsWorld>(); }
    void adoptLiveComponents();

    Engine& engine_;
    Vec3 gravity_{0, -9.81f, 0};
    bool queriesHitTriggers_ = true;
    std::unique_ptr<Impl> impl_;
};

// Adds the physics world to the engine (once; a second call returns the same one) and takes
// in every physics component already in the scene.
PhysicsWorld& installPhysics(Engine& engine);

}  // namespace platform
