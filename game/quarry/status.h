// Status: the health of one hunted target, and its death — counted in the hunt, swapped
// for a posed dead body that flies along the bullet's line.
#pragma once
#include "platform/core/core.h"

class AS_ActionCamera;

class Status : public platform::Component {
public:
    platform::TemplateRef deadbody;        // replaces the target when it dies; none: it stays, dead
    int hp = 100;                          // below 1: dead, takes no more damage
    platform::Vec3 velositydamage;         // velocity of the last hit, thrown onto the dead body
    int gold = 0;                          // added to the hunt's gold on the kill
    platform::Ref<AS_ActionCamera> actioncam;  // the cinematic camera, looked up at death

    static void describe(platform::TypeBuilder<Status>& t);

    // Takes `damage` off the health; the hit that brings it to 0 or below counts the kill and dies.
    void ApplyDamage(int damage, platform::Vec3 velosity);
    // Replaces the target with its dead body (when it has one).
    void Dead();
    // Puts `destination` (a dead-body part) in the world pose of `source` and throws it; then
    // the same for each child that has a namesake among the source's children.
    void CopyTransformsRecurse(platform::Transform& source, platform::GameObject& destination);
};
