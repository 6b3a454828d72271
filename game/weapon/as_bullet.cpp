#include "game/weapon/as_bullet.h"

#include "game/hunt/hunt_stats.h"
#include "game/menu/options.h"
#include "game/weapon/as_action_camera.h"
#include "game/weapon/as_action_preset.h"
#include "game/weapon/as_bullet_hiter.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace {

// Keeps a strike ray in front of the bullet when the time scale is close to 0.
constexpr float kShortestStrikeRay = 0.5f;
constexpr float kHitEffectLife = 5.0f;
constexpr float kHiddenNearCamera = 5.0f;  // closer than this the bullet would fill the view

platform::RendererComponent* rendererOf(const platform::GameObject& bullet) {
    return bullet.getComponentInChildren<platform::RendererComponent>(true);
}

// The stretch from `reach`, where the last ray of its kind ended, to `at`, where the bullet is
// now, when the bullet has flown past that end along `ahead`; nothing when it has not, or
// when there was no such ray yet.
struct Gap {
    platform::Vec3 from, direction;
    float length = 0;
};
std::optional<Gap> gapPast(const std::optional<platform::Vec3>& reach, platform::Vec3 at, platform::Vec3 ahead) {
    if (!reach) return std::nullopt;
    platform::Vec3 rest = at - *reach;
    float length = rest.length();
    if (platform::dot(rest, ahead) <= 0 || length <= 0) return std::nullopt;
    return Gap{*reach, rest / length, length};
}

bool carriesTerrain(const platform::GameObject& object) {
    return object.getComponent<platform::TerrainCollider>() || object.getComponent<platform::TerrainRenderer>();
}

}  // namespace

void AS_Bullet::describe(platform::TypeBuilder<AS_Bullet>& t) {
    t.field("ParticleHit", &AS_Bullet::ParticleHit).field("ForceShoot", &AS_Bullet::ForceShoot);
    t.field("LifeTime", &AS_Bullet::LifeTime).field("HitForce", &AS_Bullet::HitForce);
    t.field("HitCountMax", &AS_Bullet::HitCountMax).field("DestroyWhenHit", &AS_Bullet::DestroyWhenHit);
    t.field("BulletRaylength", &AS_Bullet::BulletRaylength).field("RunningRaylength", &AS_Bullet::RunningRaylength);
    t.field("FirstRaylength", &AS_Bullet::FirstRaylength).field("TargetLocked", &AS_Bullet::TargetLocked);
}

void AS_Bullet::onStart() {
    // A player who turned the bullet camera off keeps the scope: the shot takes no preset.
    auto* camera = settings::bulletCamera(engine()) ? engine().world().findComponent<AS_ActionCamera>() : nullptr;
    if (camera)
        actionPreset = platform::Ref<AS_ActionPreset>(camera->GetPresets());
    if (AS_ActionPreset* preset = actionPreset.get()) {
        preset->Initialize();
        preset->Shoot(gameObject());
        BulletRaylength = preset->BulletRaylength;
        RunningRaylength = preset->RunningRaylength;
        FirstRaylength = preset->FirstRaylength;
    }
    RayShoot(true);
    // What the first strike ray covered needs no look-ahead: whatever lay there has been struck.
    lookReach_ = strikeReach_;
    FirstDetectTarget();
    if (auto* body = getComponent<platform::Rigidbody>())
        body->addForce(transform().forward() * ForceShoot, platform::ForceMode::Force);
    engine().remove(gameObject(), static_cast<float>(LifeTime));
    if (auto* look = rendererOf(gameObject())) look->setEnabled(false);
}

void AS_Bullet::onFrame() {
    if (!hited) {
        RayShoot(false);
        RunningDetectTarget();
    }
    AS_ActionPreset* preset = actionPreset.get();
    // Once as many objects were struck as zones were seen at firing, the camera lets go of the
    // bullet. With 2 zones seen, the second strike releases it; a struck object without a zone
    // counts too.
    if (preset && hitcount >= targetcount && preset->ActionCam) preset->ActionCam->ObjectFollowing.reset();
    steer();
    showFromMainCamera();
}

void AS_Bullet::steer() {
    auto* body = getComponent<platform::Rigidbody>();
    platform::GameObject* target = targetLookat.get();
    if (!TargetLocked || !body || !target) return;
    // Adding the offset aims at the spot that was seen on the target rather than at its origin,
    // even if the target has moved since.
    transform().lookAt(target->transform().position() + targetLookatOffset);
    // Only the direction changes; the speed is kept from the current velocity.
    body->setVelocity(transform().forward() * body->velocity().length());
}

// The main camera as the renderer means it (the first enabled camera tagged "MainCamera"),
// kept while it stays a main camera; finding it again looks only at the scene's cameras.
platform::Camera* AS_Bullet::mainCamera() {
    platform::Camera* kept = mainCamera_.get();
    if (kept && kept->isActiveAndEnabled() && kept->gameObject().tag == "MainCamera") return kept;
    platform::Camera* found = platform::Camera::main(engine());
    mainCamera_ = platform::Ref<platform::Camera>(found);
    return found;
}

void AS_Bullet::showFromMainCamera() {
    platform::Camera* main = mainCamera();
    platform::RendererComponent* look = rendererOf(gameObject());
    // With no main camera the renderer keeps the state it last had.
    if (!main || !look) return;
    look->setEnabled(platform::distance(main->transform().position(), transform().position()) > kHiddenNearCamera);
}

// Lets the shooter and objects sharing the bullet's tag be ignored. It reads hit.object directly,
// so callers test that reference first.
bool AS_Bullet::passesThrough(const platform::RaycastHit& hit) const {
    const std::string& tag = hit.object->tag;
    return tag == "Player" || tag == gameObject().tag;
}

// A frame can carry the bullet further than its ray reaches: a long frame, several physics
// steps in one, the time scale rising. The stretch it flew past the last ray's end is struck
// first, then the ray ahead, all as one step: no target lies in a gap between two rays.
void AS_Bullet::RayShoot(bool first) {
    auto* physics = engine().findSystem<platform::PhysicsWorld>();
    if (!physics) return;
    const platform::Vec3 at = transform().position(), ahead = transform().forward();
    float length = std::max(BulletRaylength * engine().time().timeScale(), kShortestStrikeRay);
    std::vector<platform::RaycastHit> hits;
    if (std::optional<Gap> gap = first ? std::nullopt : gapPast(strikeReach_, at, ahead))
        hits = physics->raycastAll(gap->from, gap->direction, gap->length, ignoreWalkThru);
    for (platform::RaycastHit& hit : physics->raycastAll(at, ahead, length, ignoreWalkThru)) hits.push_back(std::move(hit));
    strikeReach_ = at + ahead * length;
    for (const platform::RaycastHit& hit : hits) {
        if (!hit.collider || !hit.object || passesThrough(hit)) continue;
        strikeOne(hit, first);
    }
    if (!hited) return;
    if (AS_ActionPreset* preset = actionPreset.get()) preset->OnBulletDestroy();
    engine().remove(gameObject());
}

void AS_Bullet::strikeOne(const platform::RaycastHit& hit, bool first) {
    targetLookat.reset();
    TargetLocked = false;
    platform::GameObject& struck = *hit.object.get();
    if (hittedObjectCheck(struck)) return;
    addHitedObject(struck);
    hitcount += 1;
    transform().setPosition(hit.point);
    HuntStats::of(engine()).struck(shot, hit.point);
    if (platform::Rigidbody* body = hit.body.get())
        body->addForceAtPosition(transform().forward() * static_cast<float>(HitForce), hit.point, platform::ForceMode::Force);
    if (auto* zone = struck.getComponent<AS_BulletHiter>()) strikeZone(hit, *zone, first);
    else leaveEffect(ParticleHit, hit.point, struck.transform().rotation());
    if (DestroyWhenHit || hitcount >= HitCountMax || carriesTerrain(struck)) hited = true;
}

void AS_Bullet::strikeZone(const platform::RaycastHit& hit, AS_BulletHiter& zone, bool first) {
    platform::GameObject& struck = *hit.object.get();
    // Stored before the preset and the zone are told, so both see the offset of this hit.
    zone.PositionFocusOffset = hit.point - zone.transform().position();
    leaveEffect(zone.ParticleHit, hit.point, struck.transform().rotation());
    // A strike at the muzzle leaves no flight to film, so it closes the per-frame look-ahead
    // instead of reporting a hit.
    if (first) cameraLook = true;
    else if (AS_ActionPreset* preset = actionPreset.get()) preset->TargetHited(struck, gameObject(), zone);
    // Comes last, so the preset has set up its shot before the zone reacts to the hit.
    zone.OnHit(hit, *this);
}

void AS_Bullet::leaveEffect(const platform::TemplateRef& effect, platform::Vec3 point, platform::Quat rotation) {
    if (effect.empty()) return;
    // The copy is removed after 5 seconds, independently of the bullet that made it.
    if (platform::GameObject* copy = engine().instantiate(effect, point, rotation)) engine().remove(*copy, kHitEffectLife);
}

void AS_Bullet::lookAtZone(AS_BulletHiter& zone, platform::Vec3 point) {
    // Kept relative to the zone's position: a zone at (0, 0, 50) seen at (0, 1.5, 49) stores (0,
    // 1.5, -1).
    zone.PositionFocusOffset = point - zone.transform().position();
    targetLookat = zone.gameObject().ref();
    targetLookatOffset = zone.PositionFocusOffset;
}

void AS_Bullet::FirstDetectTarget() {
    targetcount = 0;
    auto* physics = engine().findSystem<platform::PhysicsWorld>();
    if (!physics) return;
    for (const platform::RaycastHit& hit :
         physics->raycastAll(transform().position(), transform().forward(), FirstRaylength, ignoreWalkThru)) {
        if (!hit.collider || !hit.object || passesThrough(hit)) continue;
        auto* zone = hit.object->getComponent<AS_BulletHiter>();
        if (!zone) continue;
        // Counts zone hits along the whole ray, not just the nearest; onFrame compares this number
        // with the strikes made. The last zone handled becomes the one to steer toward.
        targetcount += 1;
        lookAtZone(*zone, hit.point);
        if (AS_ActionPreset* preset = actionPreset.get()) preset->FirstDetected(*hit.object.get(), gameObject(), *zone);
    }
}

// Like the strike ray, the look-ahead first looks over the stretch the bullet flew past its
// last reach, so a long frame cannot carry the bullet past a target unseen.
void AS_Bullet::RunningDetectTarget() {
    auto* physics = engine().findSystem<platform::PhysicsWorld>();
    if (!physics || cameraLook) return;
    const platform::Vec3 at = transform().position(), ahead = transform().forward();
    std::optional<platform::RaycastHit> hit;
    if (std::optional<Gap> gap = gapPast(lookReach_, at, ahead))
        hit = physics->raycast(gap->from, gap->direction, gap->length, ignoreWalkThru);
    if (!hit) hit = physics->raycast(at, ahead, RunningRaylength, ignoreWalkThru);
    lookReach_ = at + ahead * RunningRaylength;
    if (!hit || !hit->collider || !hit->object || passesThrough(*hit)) return;
    cameraLook = true;
    auto* zone = hit->object->getComponent<AS_BulletHiter>();
    if (!zone) return;
    lookAtZone(*zone, hit->point);
    if (AS_ActionPreset* preset = actionPreset.get()) preset->TargetDetected(*hit->object.get(), gameObject(), *zone);
}

void AS_Bullet::addHitedObject(platform::GameObject& object) { objectHittedList.push_back(object.ref()); }

bool AS_Bullet::hittedObjectCheck(const platform::GameObject& object) const {
    // Compares object identity, so two separate objects of the same kind each count as a strike.
    for (const platform::ObjectRef& r : objectHittedList)
        if (r == &object) return true;
    return false;
}
