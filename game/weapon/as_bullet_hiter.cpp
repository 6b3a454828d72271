/*
 * Turns a bullet's strike on a zone into damage, a hunt record and a sound. AS_Bullet calls OnHit;
 * the body and head zones go through strike(), which damages the root's Status before reporting to
 * HuntStats, while Hit_Normal goes straight to AddAudio(). The sound lives on an object of its
 * own, where AS_SoundOnHit picks a clip when it starts and then follows the time scale. ShellDrop
 * borrows the same pitch and clip choice for its collisions.
 */
#include "game/weapon/as_bullet_hiter.h"

#include "game/hunt/hunt_counters.h"
#include "game/hunt/hunt_stats.h"
#include "game/quarry/status.h"
#include "game/weapon/as_bullet.h"

namespace {

// Factors on the bullet's forward direction; the product is the velocity handed to ApplyDamage.
constexpr float kBodyThrow = 100.0f;
constexpr float kHeadThrow = 300.0f;
constexpr float kSoundLife = 3.0f;
constexpr float kShellPuffLife = 3.0f;

platform::AudioSource& ensureSource(platform::GameObject& object) {
    if (auto* s = object.getComponent<platform::AudioSource>()) return *s;
    return *object.addComponent<platform::AudioSource>();
}

}  // namespace

void AS_BulletHiter::describe(platform::TypeBuilder<AS_BulletHiter>& t) {
    t.field("PositionFocusOffset", &AS_BulletHiter::PositionFocusOffset).field("ParticleHit", &AS_BulletHiter::ParticleHit);
    t.field("RootObject", &AS_BulletHiter::RootObject).field("Sounds", &AS_BulletHiter::Sounds);
}

void AS_BulletHiter::onCreate() {
    // A root set beforehand is kept, so a head or body zone can point at the object that holds the
    // Status.
    if (!RootObject) RootObject = gameObject().ref();
}

void AS_BulletHiter::AddAudio(platform::Vec3 point) {
    platform::GameObject* sound = engine().createObject("SoundHit");
    sound->transform().setPosition(point);
    // Flat, as shooters play a hit: placed with distance roll-off a hit at 300 m would be silent.
    sound->addComponent<platform::AudioSource>()->spatialBlend = 0;
    // The source is added first so that AS_SoundOnHit's ensureSource() finds this flat one instead
    // of adding another. Sounds must be filled before its onStart(), which plays nothing from an
    // empty list.
    sound->addComponent<AS_SoundOnHit>()->Sounds = Sounds;
    engine().remove(*sound, kSoundLife);
}

// The hunt's record hears of every hit on a living body or head, and of the one that killed:
// the target was alive before this damage and is not after it.
void AS_BulletHiter::strike(const platform::RaycastHit& hit, int damage, platform::Vec3 velocity, const AS_Bullet& bullet,
                            bool head) {
    platform::GameObject* root = RootObject.get();
    // Without a root or a Status the hit does no damage and leaves no record, but still sounds.
    if (auto* status = root ? root->getComponent<Status>() : nullptr) {
        // Must be read before ApplyDamage changes hp. If hp drops from 40 to below 1, this hit is
        // the kill and carries the gold; a further hit at that hp still applies damage but is not
        // recorded.
        const bool wasAlive = status->hp >= 1;
        status->ApplyDamage(damage, velocity);
        const bool killed = wasAlive && status->hp < 1;
        if (wasAlive) HuntStats::of(engine()).hit(bullet.shot, head, killed, killed ? status->gold : 0);
    }
    AddAudio(hit.point);
}

void Hit_Body::OnHit(const platform::RaycastHit& hit, AS_Bullet& bullet) {
    strike(hit, Game::counters(engine()).damage, bullet.transform().forward() * kBodyThrow, bullet, false);
    AS_BulletHiter::OnHit(hit, bullet);
}

void Hit_Head::OnHit(const platform::RaycastHit& hit, AS_Bullet& bullet) {
    // With a hunt damage of 100 a head hit deals 200 where a body hit deals 100.
    strike(hit, 2 * Game::counters(engine()).damage, bullet.transform().forward() * kHeadThrow, bullet, true);
    AS_BulletHiter::OnHit(hit, bullet);
}

void Hit_Normal::OnHit(const platform::RaycastHit& hit, AS_Bullet& bullet) {
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}

// --- sounds ---

void AS_SoundOnHit::describe(platform::TypeBuilder<AS_SoundOnHit>& t) { t.field("Sounds", &AS_SoundOnHit::Sounds); }

void AS_SoundOnHit::onCreate() { ensureSource(gameObject()); }

void AS_SoundOnHit::playRandom(platform::AudioSource& source, const std::vector<platform::AudioClipRef>& clips,
                               platform::Random& random) {
    // `clips` must not be empty, or there is no valid index to pick; the callers check this first.
    int pick = random.range(0, static_cast<int>(clips.size()));
    source.playOneShot(clips[static_cast<std::size_t>(pick)]);
}

void AS_SoundOnHit::onStart() {
    auto* source = getComponent<platform::AudioSource>();
    if (!source || Sounds.empty()) return;
    audiosource = platform::Ref<platform::AudioSource>(source);
    // Set before playing, so a sound that begins in slow motion starts low: time scale 0.2 gives
    // pitch 0.5, and 0.8 gives 0.8.
    source->pitch = pitchFor(engine().time().timeScale());
    playRandom(*source, Sounds, engine().random());
}

void AS_SoundOnHit::onFrame() {
    if (audiosource && !Sounds.empty()) audiosource->pitch = pitchFor(engine().time().timeScale());
}

void ShellDrop::describe(platform::TypeBuilder<ShellDrop>& t) {
    t.field("ParticleHit", &ShellDrop::ParticleHit).field("Sounds", &ShellDrop::Sounds);
}

void ShellDrop::onCreate() { ensureSource(gameObject()); }

void ShellDrop::onStart() {
    auto* source = getComponent<platform::AudioSource>();
    // Left unset without clips, which keeps the frame and collision steps silent.
    if (source && !Sounds.empty()) audiosource = platform::Ref<platform::AudioSource>(source);
}

void ShellDrop::onFrame() {
    if (audiosource && !Sounds.empty()) audiosource->pitch = AS_SoundOnHit::pitchFor(engine().time().timeScale());
}

void ShellDrop::onCollisionBegin(const platform::Contact& contact) {
    // The pitch is the one onFrame() last set. A case without sounds can still leave its puff.
    if (audiosource && !Sounds.empty()) AS_SoundOnHit::playRandom(*audiosource.get(), Sounds, engine().random());
    if (ParticleHit.empty()) return;
    if (platform::GameObject* puff = engine().instantiate(ParticleHit, transform().position(), transform().rotation()))
        engine().remove(*puff, kShellPuffLife);
}
