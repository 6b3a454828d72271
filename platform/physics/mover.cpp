// The character mover: sweeps of its capsule through the world, sliding, stepping and falling.
#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_world.h"

namespace platform {

using namespace physics_detail;

namespace {

constexpr btScalar kSkin = 0.005f;       // gap kept to what the capsule stops at
constexpr btScalar kGroundProbe = 0.05f; // how far below a walk's end ground still counts as under it
constexpr btScalar kBelowNormal = 0.3f;  // a surface this upright (or more) under the capsule holds it
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;

struct SweepHit {
    bool hit = false;
    btScalar fraction = 1;
    btVector3 normal{0, 1, 0};
};

class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const Entry& self, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self_(self), direction_(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(self_, entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(direction_) > 0) return btScalar(1);  // already moving away from it
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

private:
    const Entry& self_;
    btVector3 direction_;
};

// The deepest overlap of the capsule, to push it out before it moves.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    explicit OverlapCallback(const Entry& self) : self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(self_, entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() >= deepest) return 0;
        deepest = cp.getDistance();
        // The normal points from the second object toward the first.
        bool selfFirst = a->getCollisionObject() == self_.object.get();
        push = (selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * -deepest;
        return 0;
    }
    btScalar deepest = 0;
    btVector3 push{0, 0, 0};

private:
    const Entry& self_;
};

class Sweeper {
public:
    Sweeper(btCollisionWorld& world, Entry& self, const CharacterMover& mover)
        : world_(world), self_(self), shape_(static_cast<const btConvexShape*>(self.object->getCollisionShape())),
          climbable_(std::cos(mover.slopeLimit() * kDeg2Rad)) {}

    SweepHit cast(const btVector3& from, const btVector3& to) const {
        SweepHit out;
        if ((to - from).length2() < 1e-12f) return out;
        SweepCallback cb(self_, from, to);
        btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
        world_.convexSweepTest(shape_, a, b, cb);
        if (!cb.hasHit()) return out;
        return {true, cb.m_closestHitFraction, cb.m_hitNormalWorld.normalized()};
    }

    // Goes along `motion` up to what is in the way (anything within the skin counts as met).
    btVector3 advance(const btVector3& pos, const btVector3& motion, SweepHit& met) const {
        btScalar length = motion.length();
        btVector3 direction = motion / length;
        met = cast(pos, pos + direction * (length + kSkin));
        if (!met.hit) return pos + motion;
        btScalar travel = std::clamp(met.fraction * (length + kSkin) - kSkin, btScalar(0), length);
        met.fraction = travel / length;
        return pos + direction * travel;
    }

    // Moves as far as allowed along `motion`, then along the surfaces met. A walk never rises
    // by sliding (rising is the step's business); a fall stops on ground it can stand on.
    btVector3 slide(btVector3 pos, btVector3 motion, MoveResult& result, bool walking) const {
        for (int i = 0; i < kSlideIterations && motion.length2() > 1e-12f; ++i) {
            SweepHit h;
            pos = advance(pos, motion, h);
            if (!h.hit) break;
            note(h.normal, result);
            if (!walking && h.normal.y() >= climbable_) break;
            motion *= 1 - h.fraction;
            motion -= h.normal * motion.dot(h.normal);
            if (walking && motion.y() > 0) motion.setY(0);
        }
        return pos;
    }

    // Straight up or down by at most `distance`; returns how far it went and what it met.
    btScalar vertical(const btVector3& pos, btScalar distance, SweepHit& met) const {
        return advance(pos, btVector3(0, distance, 0), met).y() - pos.y();
    }

    // A walk that first rises by up to `stepOffset`, goes across and comes back down; it holds
    // only when it comes down on ground it can stand on (or all the way).
    bool stepAcross(btVector3& pos, const btVector3& flat, btScalar stepOffset, MoveResult& result) const {
        SweepHit met;
        btScalar lift = vertical(pos, stepOffset, met);
        if (lift <= 0) return false;
        MoveResult across;
        btVector3 there = slide(pos + btVector3(0, lift, 0), flat, across, true);
        btScalar drop = vertical(there, -(lift + kGroundProbe), met);
        if (met.hit && met.normal.y() < climbable_) return false;
        pos = there + btVector3(0, std::max(drop, -lift), 0);
        result.sides |= across.sides;
        result.above |= across.above;
        result.below |= met.hit || across.below;
        return true;
    }

    btVector3 recover(btVector3 pos) const {
        for (int i = 0; i < kRecoverIterations; ++i) {
            self_.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
            OverlapCallback cb(self_);
            world_.contactTest(self_.object.get(), cb);
            if (cb.deepest > -kSkin) break;
            pos += cb.push;
        }
        return pos;
    }

private:
    static void note(const btVector3& n, MoveResult& result) {
        if (n.y() > kBelowNormal) result.below = true;
        else if (n.y() < -kBelowNormal) result.above = true;
        else result.sides = true;
    }
    btCollisionWorld& world_;
    Entry& self_;
    const btConvexShape* shape_;
    btScalar climbable_;
};

}  // namespace

void CharacterMover::describe(TypeBuilder<CharacterMover>& t) {
    t.field("center", &CharacterMover::center_).field("height", &CharacterMover::height_);
    t.field("radius", &CharacterMover::radius_).field("stepOffset", &CharacterMover::stepOffset_);
    t.field("slopeLimit", &CharacterMover::slopeLimit_).field("useGravity", &CharacterMover::useGravity_);
}

MoveResult CharacterMover::move(Vec3 motion) {
    PhysicsWorld* world = PhysicsWorld::of(engine());
    if (world && inWorld()) return world->impl_->move(*this, motion);
    transform().setPosition(transform().position() + motion);
    grounded_ = false;
    return {};
}

MoveResult PhysicsWorld::Impl::move(CharacterMover& mover, Vec3 motion) {
    flush();
    Entry* e = mover.record_ ? mover.record_->home : nullptr;
    Transform& t = mover.transform();
    if (!e) {  // the capsule could not be built: the move happens without the world
        t.setPosition(t.position() + motion);
        mover.grounded_ = false;
        return {};
    }
    Sweeper sweeper(world_, *e, mover);
    MoveResult result;
    btVector3 start = frameOf(*e, t.position(), t.rotation()).getOrigin();
    btVector3 pos = sweeper.recover(start);
    btVector3 flat(motion.x, 0, motion.z);
    if (flat.length2() > 0) {
        bool stepped = mover.grounded_ && mover.stepOffset() > 0 && sweeper.stepAcross(pos, flat, mover.stepOffset(), result);
        if (!stepped) pos = sweeper.slide(pos, flat, result, true);
    }
    if (motion.y != 0) pos = sweeper.slide(pos, btVector3(0, motion.y, 0), result, false);
    t.setPosition(t.position() + fromBt(pos - start));
    e->lastPosition = t.position();
    e->lastRotation = t.rotation();
    e->object->setWorldTransform(frameOf(*e, e->lastPosition, e->lastRotation));
    world_.updateSingleAabb(e->object.get());
    mover.grounded_ = result.below;
    return result;
}

void PhysicsWorld::Impl::fall(CharacterMover& mover, float dt) {
    if (!mover.useGravity()) return;
    mover.verticalSpeed_ += owner_.gravity().y * dt;
    MoveResult r = move(mover, {0, mover.verticalSpeed_ * dt, 0});
    if ((r.below && mover.verticalSpeed_ < 0) || (r.above && mover.verticalSpeed_ > 0)) mover.verticalSpeed_ = 0;
}

}  // namespace platform
