// A headless engine with the physics world and the physics test data, plus small builders
// for the objects the physics tests place by hand.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

namespace physics_test {

// Writes down every contact its object hears, and can remove the other side when touched.
class ContactLog : public platform::Component {
public:
    struct Heard {
        std::string kind;  // "collision", "enter" or "exit"
        platform::Contact contact;
    };
    std::vector<Heard> heard;
    bool removeOther = false;
    std::vector<std::string>* journal = nullptr;  // outlives the log: "object:kind" per contact

    int count(const std::string& kind) const {
        int n = 0;
        for (const auto& h : heard) n += h.kind == kind;
        return n;
    }
    void onCollisionBegin(const platform::Contact& c) override { hear("collision", c); }
    void onTriggerBegin(const platform::Contact& c) override { hear("enter", c); }
    void onTriggerEnd(const platform::Contact& c) override { hear("exit", c); }

private:
    void hear(const std::string& kind, const platform::Contact& c) {
        heard.push_back({kind, c});
        if (journal) journal->push_back(gameObject().name + ":" + kind);
        if (removeOther && c.bodyObject) engine().remove(*c.bodyObject.get());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.assetDir = testing_support::testData("platform/physics");
        engine = testing_support::makeEngine(o);
        engine->time().fixedDeltaTime = 0.02f;
        physics = engine->findSystem<platform::PhysicsWorld>();
        ASSERT_NE(physics, nullptr);
    }

    platform::GameObject* object(const std::string& name, platform::Vec3 position, platform::GameObject* parent = nullptr) {
        platform::GameObject* o = engine->createObject(name, parent);
        o->transform().setPosition(position);
        return o;
    }
    // A box collider of full extent `size` on a new object.
    platform::BoxCollider* box(const std::string& name, platform::Vec3 position, platform::Vec3 size,
                               platform::GameObject* parent = nullptr) {
        auto* b = object(name, position, parent)->addComponent<platform::BoxCollider>();
        b->setSize(size);
        return b;
    }
    // A dynamic (or kinematic) body with a box collider.
    platform::Rigidbody* boxBody(const std::string& name, platform::Vec3 position, platform::Vec3 size,
                                 bool gravity = false, bool kinematic = false) {
        platform::GameObject& o = box(name, position, size)->gameObject();
        auto* rb = o.addComponent<platform::Rigidbody>();
        rb->setUseGravity(gravity);
        rb->setKinematic(kinematic);
        return rb;
    }
    // A second engine of the same kind but without a physics world.
    static std::unique_ptr<platform::Engine> engineWithoutPhysics() {
        testing_support::TestEngineOptions o;
        o.physics = false;
        return testing_support::makeEngine(o);
    }
    // Runs frames of exactly one fixed step of real time each (one physics step each at time scale 1).
    void steps(int count) {
        for (int i = 0; i < count; ++i) engine->runFrame(engine->time().fixedDeltaTime);
    }

    std::unique_ptr<platform::Engine> engine;
    platform::PhysicsWorld* physics = nullptr;
};

}  // namespace physics_test
