// Hit zones: what a bullet strikes. A zone sits on the object of a collision shape (a
// target's body or head, or scenery); the body and head zones hurt the target's Status on
// their RootObject, every zone plays a hit sound. Also the one-shot hit sound object and the
// cartridge case, whose sounds follow the time scale so slow motion plays them low.
#pragma once
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/physics/physics_types.h"

class AS_Bullet;

class AS_BulletHiter : public platform::Component {
public:
    platform::Vec3 PositionFocusOffset;  // from the zone's position to where a bullet ray last met it
    platform::TemplateRef ParticleHit;   // effect left where a bullet strikes this zone
    platform::ObjectRef RootObject;      // the target's root (with its Status); the zone's own object when unset
    std::vector<platform::AudioClipRef> Sounds;  // hit sounds, one at random per hit

    static void describe(platform::TypeBuilder<AS_BulletHiter>& t);
    void onCreate() override;

    // A bullet struck this zone; the base does nothing.
    virtual void OnHit(const platform::RaycastHit& hit, AS_Bullet& bullet) {}
    // Plays one of Sounds from a short-lived object at `point`.
    void AddAudio(platform::Vec3 point);

protected:
    // Hands `damage` and the throw velocity to the root's Status, if it has one, tells the hunt's
    // record of `bullet`'s shot (a head when `head`), then sounds at the hit.
    void strike(const platform::RaycastHit& hit, int damage, platform::Vec3 velocity, const AS_Bullet& bullet, bool head);
};

// A target's body: the hunt's damage.
class Hit_Body : public AS_BulletHiter {
public:
    static void describe(platform::TypeBuilder<Hit_Body>& t) { t.inherit<AS_BulletHiter>(); }
    void OnHit(const platform::RaycastHit& hit, AS_Bullet& bullet) override;
};

// A target's head: twice the hunt's damage, thrown harder.
class Hit_Head : public AS_BulletHiter {
public:
    static void describe(platform::TypeBuilder<Hit_Head>& t) { t.inherit<AS_BulletHiter>(); }
    void OnHit(const platform::RaycastHit& hit, AS_Bullet& bullet) override;
};

// Scenery that only sounds.
class Hit_Normal : public AS_BulletHiter {
public:
    static void describe(platform::TypeBuilder<Hit_Normal>& t) { t.inherit<AS_BulletHiter>(); }
    void OnHit(const platform::RaycastHit& hit, AS_Bullet& bullet) override;
};

// A hit sound: plays one of its clips once, pitched with the time scale (never below 0.5).
// Brings its own audio source.
class AS_SoundOnHit : public platform::Component {
public:
    platform::Ref<platform::AudioSource> audiosource;  // the object's source, kept once found
    std::vector<platform::AudioClipRef> Sounds;        // clips to choose from

    static void describe(platform::TypeBuilder<AS_SoundOnHit>& t);
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // The pitch a sound plays at under `timeScale`.
    static float pitchFor(float timeScale) { return timeScale < 0.5f ? 0.5f : timeScale; }
    // Plays one clip of `clips`, chosen uniformly at random, once on `source`.
    static void playRandom(platform::AudioSource& source, const std::vector<platform::AudioClipRef>& clips,
                           platform::Random& random);
};

// A cartridge case: a small physics object that sounds (and may puff) at every bounce.
class ShellDrop : public platform::Component {
public:
    platform::Ref<platform::AudioSource> audiosource;  // kept when there are Sounds
    platform::TemplateRef ParticleHit;                 // effect at each landing
    std::vector<platform::AudioClipRef> Sounds;        // landing clips

    static void describe(platform::TypeBuilder<ShellDrop>& t);
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onCollisionBegin(const platform::Contact& contact) override;
};
