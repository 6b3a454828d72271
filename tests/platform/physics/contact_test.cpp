// Contacts: collision and trigger begins and ends, delivered after the step to both sides,
// and dropped when a side is being removed.
#include "tests/platform/physics/physics_fixture.h"

using namespace platform;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

namespace {

// Checks which contact events reach which objects by putting a ContactLog on the objects of
// interest, running steps and reading what each log heard. A Contact is told from the listener's
// side: its tag, body and collider describe the other party, and ownCollider is the listener's
// own. Events reach a log only while steps run, so a log has to be attached before the step in
// which its shapes first touch. Tests that loop over cases remove their objects and run a step, so
// that nothing is left to touch in the next case.
class ContactTest : public PhysicsTest {
protected:
    ContactLog* logOn(GameObject& o) { return o.addComponent<ContactLog>(); }
};

TEST_F(ContactTest, TaggedBodyFallingOnAStaticShapeBeginsOneCollisionForBothSides) {
    BoxCollider* line = box("DeadLine", {0, 0, 0}, {10, 1, 10});
    Rigidbody* monster = boxBody("Monster", {0, 3, 0}, {1, 1, 1}, true);
    monster->gameObject().tag = "Enemy";
    ContactLog* lineLog = logOn(line->gameObject());
    ContactLog* monsterLog = logOn(monster->gameObject());
    steps(60);  // falls 2 units in about 0.64 s, then rests
    // Half the line's height plus half the monster's, 0.5 + 0.5, puts the resting centre at y = 1.
    EXPECT_NEAR(monster->gameObject().transform().position().y, 1, 0.05f) << "resting on the line";
    steps(60);
    ASSERT_EQ(lineLog->heard.size(), 1u) << "one begin however long it rests";
    const Contact& seenByLine = lineLog->heard[0].contact;
    EXPECT_EQ(lineLog->heard[0].kind, "collision");
    EXPECT_EQ(seenByLine.tag, "Enemy");
    EXPECT_EQ(seenByLine.body.get(), monster);
    EXPECT_EQ(seenByLine.collider.get(), monster->gameObject().getComponent<BoxCollider>());
    EXPECT_EQ(seenByLine.ownCollider.get(), line);
    // The normal points from the other party toward the listener, so the two logs hold opposite
    // signs.
    EXPECT_NEAR(seenByLine.normal.y, -1, 1e-3f) << "from the monster above toward the line";
    EXPECT_NEAR(seenByLine.point.y, 0.5f, 0.05f);
    // A fall of 2 units ends at sqrt(2 x 9.81 x 2), about 6.3 units/s. The value has to be the
    // speed from before the impact, since the monster is at rest afterwards.
    EXPECT_LT(seenByLine.relativeVelocity.y, -5) << "the monster came down onto it at about 6 units/s";
    ASSERT_EQ(monsterLog->heard.size(), 1u);
    // The line was given no tag, so the monster reads the default one.
    EXPECT_EQ(monsterLog->heard[0].contact.tag, "Untagged");
    EXPECT_FALSE(monsterLog->heard[0].contact.body) << "a static shape has no body";
    EXPECT_NEAR(monsterLog->heard[0].contact.normal.y, 1, 1e-3f);
}

// The same pass through a trigger is made by three kinds of mover, and each must give one enter
// and one exit on both sides and no collision.
TEST_F(ContactTest, TriggerBeginsOnceWhileTouchedAndEndsOnceWhenLeft) {
    enum class Player { KinematicBody, CharacterMover, DynamicBody };
    for (Player kind : {Player::KinematicBody, Player::CharacterMover, Player::DynamicBody}) {
        SCOPED_TRACE(static_cast<int>(kind));
        BoxCollider* pickup = box("Pickup", {0, 0, 0}, {1, 1, 1});
        pickup->setTrigger(true);
        pickup->gameObject().tag = "item_bullet";
        GameObject* player = object("Player", {-3, 0, 0});
        player->tag = "Player";
        if (kind == Player::CharacterMover) {
            auto* mover = player->addComponent<CharacterMover>();
            mover->setUseGravity(false);
        } else {
            player->addComponent<CapsuleCollider>();
            auto* rb = player->addComponent<Rigidbody>();
            rb->setUseGravity(false);
            rb->setKinematic(kind == Player::KinematicBody);
            // At 0.02 s a step, 5 units/s is 0.1 units, the same pace as the moves made by hand in
            // the loop below.
            rb->setVelocity({5, 0, 0});
        }
        ContactLog* pickupLog = logOn(pickup->gameObject());
        ContactLog* playerLog = logOn(*player);
        for (int i = 0; i < 60; ++i) {  // 6 units in 1.2 s: in, through and out
            if (kind == Player::KinematicBody) player->transform().translate({0.1f, 0, 0});
            if (kind == Player::CharacterMover) player->getComponent<CharacterMover>()->move({0.1f, 0, 0});
            steps(1);
        }
        // From -3 the player reaches about 3, well beyond the trigger's far face at 0.5, so the
        // exit is due by now.
        EXPECT_GT(player->transform().position().x, 2.5f);
        for (ContactLog* log : {pickupLog, playerLog}) {
            EXPECT_EQ(log->count("enter"), 1);
            EXPECT_EQ(log->count("exit"), 1);
            EXPECT_EQ(log->count("collision"), 0);
            // Stops the test here if nothing was heard, because front() on an empty vector is
            // undefined.
            ASSERT_FALSE(log->heard.empty());
            EXPECT_EQ(log->heard.front().kind, "enter");
        }
        EXPECT_EQ(playerLog->heard.front().contact.tag, "item_bullet");
        EXPECT_EQ(pickupLog->heard.front().contact.tag, "Player");
        engine->remove(pickup->gameObject());
        engine->remove(*player);
        steps(1);
    }
}

TEST_F(ContactTest, ContactWithAnObjectRemovedInTheSameStepIsNotDelivered) {
    BoxCollider* pickup = box("Pickup", {0, 0, 0}, {1, 1, 1});
    pickup->setTrigger(true);
    // Placed right on the pickup, so the very first step finds the overlap while the removal is
    // still pending.
    Rigidbody* player = boxBody("Player", {0, 0, 0}, {1, 1, 1}, false, true);
    ContactLog* playerLog = logOn(player->gameObject());
    engine->remove(pickup->gameObject());  // still in the world for this frame's step
    steps(5);
    EXPECT_TRUE(playerLog->heard.empty());
}

TEST_F(ContactTest, SideRemovedByTheFirstHandlerIsNotToldAfterwards) {
    BoxCollider* pickup = box("Pickup", {0, 0, 0}, {1, 1, 1});
    pickup->setTrigger(true);
    Rigidbody* player = boxBody("Player", {0, 0, 0}, {1, 1, 1}, false, true);
    ContactLog* a = logOn(pickup->gameObject());
    ContactLog* b = logOn(player->gameObject());
    std::vector<std::string> journal;
    a->journal = b->journal = &journal;
    // Set on both sides so that the test does not depend on which one is told first.
    a->removeOther = b->removeOther = true;  // whichever hears first removes the other
    steps(3);
    // Two entries would mean the removed side was still told, none that the contact was never
    // delivered.
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(ContactTest, PartOfABodyIsHeardOnItsOwnObjectAndOnTheBodysObject) {
    GameObject* deer = engine->instantiate({"Quarry/Deer"}, {0, 0, 0}, Quat::identity());
    GameObject& head = deer->transform().find("Head")->gameObject();
    ContactLog* deerLog = logOn(*deer);
    ContactLog* headLog = logOn(head);
    // Small and placed at the head, so that the zone hears a single enter and not one for every
    // part of the deer it might touch.
    BoxCollider* zone = box("Zone", {0, 1.8f, 1.1f}, {0.2f, 0.2f, 0.2f});
    zone->setTrigger(true);
    ContactLog* zoneLog = logOn(zone->gameObject());
    steps(2);
    ASSERT_EQ(zoneLog->count("enter"), 1);
    const Contact& c = zoneLog->heard[0].contact;
    EXPECT_EQ(c.object.get(), &head) << "the collider's own object";
    EXPECT_EQ(c.bodyObject.get(), deer) << "and the object of its body";
    EXPECT_EQ(c.tag, "Enemy");
    EXPECT_EQ(headLog->count("enter"), 1);
    EXPECT_EQ(deerLog->count("enter"), 1);
    // The body's object hears of the contact with the head's collider as its own, which is how a
    // handler there can tell the part that was touched.
    EXPECT_EQ(deerLog->heard[0].contact.ownCollider.get(), head.getComponent<Collider>());
}

TEST_F(ContactTest, StaticAndKinematicShapesDoNotCollideWithEachOther) {
    box("Wall", {0, 0, 0}, {1, 1, 1});
    // Sits exactly on the wall and 0.8 units deep in the other box, so an empty log cannot come
    // from shapes that missed each other.
    Rigidbody* door = boxBody("Door", {0, 0, 0}, {1, 1, 1}, false, true);
    box("Overlap", {0.2f, 0, 0}, {1, 1, 1});
    ContactLog* log = logOn(door->gameObject());
    steps(3);
    EXPECT_TRUE(log->heard.empty());
}


// Two bodies of one herd pass through each other without a contact; a body of no herd, or of
// another, meets them as before, and herd bodies still meet the ground and triggers.
TEST_F(ContactTest, BodiesOfOneHerdPassThroughEachOtherAndMeetEverythingElse) {
    struct Case {
        int herdA, herdB;
        bool meet;
    };
    // Herd 0 means no herd, which is why two bodies of 0 meet although their numbers are equal.
    for (Case c : {Case{1, 1, false}, Case{1, 0, true}, Case{0, 0, true}, Case{1, 2, true}, Case{7, 7, false}}) {
        SCOPED_TRACE("herds " + std::to_string(c.herdA) + " and " + std::to_string(c.herdB));
        Rigidbody* a = boxBody("A", {-2, 3, 0}, {1, 1, 1});
        Rigidbody* b = boxBody("B", {2, 3, 0}, {1, 1, 1});
        a->setHerd(c.herdA);
        b->setHerd(c.herdB);
        ContactLog* log = logOn(a->gameObject());
        // Its faces at x = -0.1 and 0.1 are reached when the bodies' centres are at -0.6 and 0.6,
        // just before the bodies touch each other at -0.5 and 0.5. Both therefore enter the gate
        // even when they then collide.
        BoxCollider* gate = box("Gate", {0, 3, 0}, {0.2f, 4, 4});
        gate->setTrigger(true);
        ContactLog* gateLog = logOn(gate->gameObject());
        a->setVelocity({4, 0, 0});
        b->setVelocity({-4, 0, 0});
        steps(40);  // they would cross at the gate after 0.4 s
        EXPECT_EQ(log->count("collision"), c.meet ? 1 : 0);
        EXPECT_EQ(gateLog->count("enter"), 2) << "both still pass the trigger";
        // Unhindered, A covers 40 x 0.08 = 3.2 units and ends at 1.2; stopped by B it stays near
        // -0.5. The two bounds lie between those places.
        if (c.meet) EXPECT_LT(a->gameObject().transform().position().x, 0.5f) << "stopped by the other";
        else EXPECT_GT(a->gameObject().transform().position().x, 1.0f) << "went through the other";
        for (GameObject* o : {&a->gameObject(), &b->gameObject(), &gate->gameObject()}) engine->remove(*o);
        steps(1);
    }
}

}  // namespace
