/*
 * Takes a target from hit to death: ApplyDamage lowers `hp`, and the hit that uses it up pays the
 * reward into the hunt counters and calls Dead(). That swaps the target for its dead body, posed
 * part by part like the living one and thrown along the last hit. An action camera following this
 * target is handed over to the body.
 */
#include "game/quarry/status.h"

#include "game/hunt/hunt_counters.h"
#include "game/weapon/as_action_camera.h"
#include "platform/physics/physics.h"

namespace {

// The dead body's parts fly off at this fraction of the bullet's hit velocity.
constexpr float kThrowDivisor = 20.0f;
// Seconds from death until the dead body is removed.
constexpr float kDeadBodyLife = 5.0f;

// Looks at direct children only; the first match wins, null when there is none.
platform::Transform* childNamed(platform::Transform& parent, const std::string& name) {
    for (platform::Transform* c : parent.children())
        if (c->gameObject().name == name) return c;
    return nullptr;
}

}  // namespace

void Status::describe(platform::TypeBuilder<Status>& t) {
    t.field("deadbody", &Status::deadbody).field("hp", &Status::hp).field("velositydamage", &Status::velositydamage);
    t.field("gold", &Status::gold).field("actioncam", &Status::actioncam);
}

void Status::ApplyDamage(int damage, platform::Vec3 velosity) {
    // Pays the reward once: after a hit takes `hp` from 10 to 0, further hits stop here.
    if (hp < 1) return;
    hp -= damage;
    // Stored before Dead(), which throws the body parts with it.
    velositydamage = velosity;
    if (hp > 0) return;
    Game::counters(engine()).killed_mon += 1;
    Game::counters(engine()).gold += gold;
    Dead();
}

void Status::Dead() {
    if (deadbody.empty()) return;
    platform::Transform& self = transform();
    platform::GameObject* body = engine().instantiate(deadbody, self.position(), self.rotation());
    // Must be found before the copy below, which reads `actioncam`.
    actioncam = platform::Ref<AS_ActionCamera>(engine().world().findComponent<AS_ActionCamera>());
    if (body) {
        CopyTransformsRecurse(self, *body);
        engine().remove(*body, kDeadBodyLife);
    }
    engine().remove(gameObject());
}

// Parents are posed before their children, since moving a parent carries its children along. Parts
// without a namesake in the target keep the template's pose.
void Status::CopyTransformsRecurse(platform::Transform& source, platform::GameObject& destination) {
    platform::Transform& dest = destination.transform();
    dest.setPosition(source.position());
    dest.setRotation(source.rotation());
    dest.localScale = source.localScale;
    if (auto* body = destination.getComponent<platform::Rigidbody>()) body->setVelocity(velositydamage / kThrowDivisor);
    if (AS_ActionCamera* cam = actioncam.get(); cam && cam->ObjectTargetRoot == &gameObject() && destination.name == "Root")
        cam->ObjectTarget = destination.ref();
    for (platform::Transform* child : std::vector<platform::Transform*>(dest.children()))
        if (platform::Transform* namesake = childNamed(source, child->gameObject().name))
            CopyTransformsRecurse(*namesake, child->gameObject());
}
