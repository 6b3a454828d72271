// Inside the physics world: the Bullet objects behind colliders and bodies, and the world
// that owns them. Only the physics sources include this; game code never sees it.
//
// Every enabled collider has a ColliderRecord holding its built shape. Each record lives in
// one Entry, the thing Bullet simulates: a static collider, a trigger and a character mover
// each get an entry of their own; the solid colliders of a body share the body's entry (one
// compound shape, or the collider's own shape when the body has just one on its object).
// Changes only queue records and bodies; flush() rebuilds what is queued, and runs before
// every step, query and body access, so Bullet never sees a half-made entry.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/physics/terrain_ray.h"

namespace platform::physics_detail {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform poseOf(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }
// The rigid body behind a collision object, or null (also for no object).
inline btRigidBody* asRigid(btCollisionObject* object) { return object ? btRigidBody::upcast(object) : nullptr; }

// A shape and the data it points into.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;  // triangles of a triangle-mesh shape
    std::vector<float> heights;            // samples of a terrain shape
    TerrainGrid grid;                      // those samples, for rays
    Vec3 offset;                           // shape origin from the object's origin, object axes, world units
};

// Builds the shape of `collider` at the object scale `scale`; `moving` asks for a shape that
// may move with a body (a triangle mesh becomes its convex hull). Fails saying why.
Result<BuiltShape> buildShape(const Collider& collider, Vec3 scale, bool moving);

// A body's compound shape. Its box is the root of its child tree, which Bullet keeps as the
// exact union of the children's boxes, so a moved child costs no second pass over them all.
class PartsShape : public btCompoundShape {
public:
    explicit PartsShape(int parts) : btCompoundShape(true, parts) {}
    void recalculateLocalAabb() override;
};

// The dynamics world, with a cheaper reading of kinematic motion. Bullet works a kinematic
// body's velocities out of its last two poses through a rotation matrix and an arccosine
// even when the body only slid; one that slid without turning has no spin.
class StepWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void saveKinematicState(btScalar dt) override;
};

enum class EntryKind { Static, Trigger, Body, Mover };
// How an entry moves: never, by its transform (kinematic), or by the simulation.
enum class Motion { Fixed, Moved, Simulated };

struct Entry;

// The two lists a record or an entry sits on (its slot in each, through listSlot): the
// world's list of them all, and the queue of those waiting to be built.
inline constexpr int kWorldList = 0, kQueueList = 1;

struct ColliderRecord {
    Collider* collider = nullptr;
    // Read every step: kept here so that a step need not visit the collider itself.
    Transform* transform = nullptr;  // the collider's object's
    bool scaled = true;              // its shape is rebuilt when its object's scale changes
    Entry* home = nullptr;  // null while queued or when the shape could not be built
    BuiltShape built;
    Vec3 builtScale{1, 1, 1};
    std::uint64_t seenVersion = 0;  // the collider transform's poseVersion() at the last sync
    std::uint32_t slot = 0;         // its index in the world's record list
    std::uint32_t queueSlot = 0;    // its index in the queue, while queued
    bool queued = false;

    friend std::uint32_t& listSlot(ColliderRecord& r, int list) { return list == kQueueList ? r.queueSlot : r.slot; }
};

struct Entry {
    EntryKind kind = EntryKind::Static;
    Motion motion = Motion::Fixed;
    GameObject* owner = nullptr;      // the object whose pose the entry takes or writes
    Rigidbody* body = nullptr;        // Body entries
    CharacterMover* mover = nullptr;  // Mover entries
    Ref<Rigidbody> reportedBody;      // the body hits and contacts name
    const void* group = nullptr;      // entries of one body or mover never touch each other
    std::vector<ColliderRecord*> parts;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<BuiltShape> retired;  // shapes the compound may point to until the next rebuild
    std::unique_ptr<btCollisionObject> object;
    btTransform offset = btTransform::getIdentity();  // Bullet frame within the owner's frame
    Vec3 lastPosition;
    Quat lastRotation;
    std::uint64_t seenVersion = 0;  // the owner transform's poseVersion() at the last sync
    bool synced = false;            // synced since it was put in the world
    bool boxDue = false;            // moved by the last sync; the coming step refreshes its box
    std::uint32_t slot = 0;         // its index in the world's entry list
    btVector3 stepVelocity{0, 0, 0}, stepSpin{0, 0, 0};  // a dynamic body's motion as the step began
    float dampingStep = -1;  // the step length the body's damping was worked out for
    std::uint32_t queueSlot = 0;  // its index in the queue, while queued
    bool queued = false;
    bool terrain = false;  // rays meet it through its grid, not through Bullet

    friend std::uint32_t& listSlot(Entry& e, int list) { return list == kQueueList ? e.queueSlot : e.slot; }

    btRigidBody* rigid() const { return asRigid(object.get()); }
    // The collider behind child `index` of the shape (any index when there is no compound).
    ColliderRecord* partAt(int index) const;
};

// The contact makers for capsules on terrains, which must outlive the dispatcher's use of them.
struct CapsuleTerrainFuncs {
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleFirst, terrainFirst;
};
// Has `dispatcher` make capsule-terrain contacts from the terrain's grid.
void useCapsuleTerrainContacts(btCollisionDispatcher& dispatcher, CapsuleTerrainFuncs& funcs);

inline Entry* entryOf(const btCollisionObject* object) {
    return object ? static_cast<Entry*>(object->getUserPointer()) : nullptr;
}

// Whether a sweep or a test from `self` should consider `other`.
bool blocks(const Entry& self, const Entry* other);

// Decides which pairs of entries Bullet looks at: nothing touches itself, two bodies of one
// herd never meet, and two entries that do not move by simulation meet only when one is a
// trigger and one of them moves.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Bits of a proxy's filter group that say what the filter needs first: whether the entry is
// moved by simulation or is a trigger. Two proxies with neither never pair, and the filter
// tells so from the proxies the broadphase already holds, before reading either entry.
inline constexpr int kSimulatedProxy = 1 << 8;
inline constexpr int kTriggerProxy = 1 << 9;
// A body's herd (Rigidbody::herd) sits in the group's bits from here up, so that two bodies of
// one herd are told apart from the proxies alone, however crowded the herd.
inline constexpr int kHerdShift = 16;
inline int herdOf(const btBroadphaseProxy* p) { return (p->m_collisionFilterGroup >> kHerdShift) & 0xff; }

// Touches between colliders from one step to the next, and the events they make.
class ContactTracker {
public:
    // Reads the touches of the step just run and queues the begins and trigger ends.
    void scan(btDispatcher& dispatcher);
    // Delivers the queued events to the components of both sides.
    void deliver();
    // Drops every touch of a collider that leaves the world.
    void forget(const Collider* collider);

private:
    struct Key {
        const Collider* low;
        const Collider* high;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Touch {
        Collider* a;
        Collider* b;
        Ref<Rigidbody> bodyA, bodyB;
        btVector3 point, normalOnB, velocityA, velocityB;  // normalOnB points from b toward a
        btScalar distance;
    };
    enum class EventKind { CollisionBegin, TriggerBegin, TriggerEnd };
    struct Event {
        EventKind kind;
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        bool hadBodyA, hadBodyB;  // a body that reads empty by delivery time was removed
        Vec3 point, normalOnB, velocityA, velocityB;
    };
    using Index = std::unordered_map<Key, std::size_t, KeyHash>;
    static Key keyOf(const Collider* a, const Collider* b);
    static bool isTriggerPair(const Touch& t);
    void addPoint(const Entry& ea, const Entry& eb, const btManifoldPoint& p);
    void queueEvents(const std::vector<Touch>& previous, const Index& previousIndex);
    static Event eventOf(EventKind kind, const Touch& t);
    static void deliverSide(const Event& e, bool sideA);

    std::vector<Touch> touches_;  // the last step's, in the order Bullet found them
    Index index_;
    std::vector<Event> events_;
};

}  // namespace platform::physics_detail

namespace platform {

class PhysicsWorld::Impl {
public:
    using Entry = physics_detail::Entry;
    using ColliderRecord = physics_detail::ColliderRecord;

    Impl(PhysicsWorld& owner, Engine& engine);
    ~Impl();

    void attach(Collider& collider);
    void detach(Collider& collider);
    void reshape(Collider& collider);
    void attach(Rigidbody& body);
    void detach(Rigidbody& body);
    void rebuild(Rigidbody& body);
    void attach(Body2D& body);
    void detach(Body2D& body);
    void forget(GameObject& object);

    // Builds everything queued.
    void flush();
    void step(float dt);
    void deliverContacts() { contacts_.deliver(); }
    std::vector<RaycastHit> cast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, bool all);
    MoveResult move(CharacterMover& mover, Vec3 motion);
    void setGravity(Vec3 gravity) { world_.setGravity(physics_detail::toBt(gravity)); }

private:
    void queue(ColliderRecord& record);
    void queue(Entry& body);
    void requeueBelow(GameObject& object);
    void place(ColliderRecord& record);
    void leaveHome(ColliderRecord& record);
    Entry* nearestBody(GameObject& object) const;
    Entry& makeOwnEntry(ColliderRecord& record);
    void classifyOwnEntry(Entry& entry, Collider& collider);
    void addToWorld(Entry& entry, std::unique_ptr<btCollisionObject> object);
    void destroy(Entry& entry);
    Entry& keep(std::unique_ptr<Entry> entry);
    void compactLists();
    void buildBody(Entry& entry);
    std::unique_ptr<btRigidBody> makeRigid(Entry& entry);
    btCollisionShape* bodyShape(Entry& entry);
    btTransform partFrame(const Entry& entry, const ColliderRecord& part) const;
    btTransform frameOf(const Entry& entry, Vec3 position, Quat rotation) const;
    void sync(Entry& entry);
    bool unmoved(const Entry& entry) const;
    void syncCompound(Entry& entry);
    void checkScale(Entry& entry);
    void prepareBody(Entry& entry, float dt);
    void writeBack(Entry& entry);
    void fall(CharacterMover& mover, float dt);
    float reachAcrossWorld(Vec3 origin);
    template <class Collector>
    void castTerrains(Collector& collector, const btVector3& from, const btVector3& to) const;

    friend class physics_detail::ContactTracker;
    PhysicsWorld& owner_;
    Engine& engine_;
    btDefaultCollisionConfiguration config_;
    physics_detail::CapsuleTerrainFuncs capsuleTerrain_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    physics_detail::PairFilter filter_;
    physics_detail::StepWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    // Both in the order they were made; one that goes leaves a hole (null) until the list is
    // half holes, so removing costs the same however many there are.
    HoleList<Entry, std::unique_ptr<Entry>> entries_{physics_detail::kWorldList};
    HoleList<ColliderRecord, std::unique_ptr<ColliderRecord>> records_{physics_detail::kWorldList};
    std::unordered_map<const GameObject*, int> entryOwners_;  // entries per owner object
    // Waiting to be built, in the order queued; one that goes first leaves a hole (null), so
    // leaving the queue costs the same however long it is.
    HoleList<ColliderRecord> queuedRecords_{physics_detail::kQueueList};
    HoleList<Entry> queuedBodies_{physics_detail::kQueueList};
    std::vector<Entry*> terrains_;
    std::vector<Body2D*> bodies2d_;
    physics_detail::ContactTracker contacts_;
};

}  // namespace platform
