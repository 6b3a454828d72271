#include "game/presentation/particle_setting.h"

#include <algorithm>

#include "platform/render/renderers.h"

void ParticleSetting::describe(platform::TypeBuilder<ParticleSetting>& t) {
    t.field("LightIntensityMult", &ParticleSetting::LightIntensityMult).field("LifeTime", &ParticleSetting::LifeTime);
    t.field("RandomRotation", &ParticleSetting::RandomRotation).field("PositionOffset", &ParticleSetting::PositionOffset);
    t.field("SpawnEnd", &ParticleSetting::SpawnEnd);
}

void ParticleSetting::onStart() {
    timetemp = engine().time().time;
    transform().setPosition(transform().position() + PositionOffset);
    if (RandomRotation) randomise();
}

// Each of x, y and z is taken from a fresh random rotation in turn, the other parts kept; the
// result is made a unit rotation again so the effect is turned, never skewed.
void ParticleSetting::randomise() {
    platform::Random& random = engine().random();
    platform::Quat q = transform().rotation();
    q.x = random.rotation().x;
    q.y = random.rotation().y;
    q.z = random.rotation().z;
    transform().setRotation(q.normalized());
}

void ParticleSetting::onFrame() {
    if (auto* light = getComponent<platform::Light>())
        light->intensity = std::max(0.0f, light->intensity + LightIntensityMult * engine().time().deltaTime);
    if (ended_ || engine().time().time <= timetemp + LifeTime) return;
    ended_ = true;
    if (!SpawnEnd.empty()) engine().instantiate(SpawnEnd, transform().position(), transform().rotation());
    engine().remove(gameObject());
}
