/*
 * Emits particles in a cone, moves them and drops the expired ones, once per frame. play() resets
 * the clock and the carried fraction and fires the burst; simulate() then ages what exists before
 * it emits more, so new particles start at age 0. Stopping ends emission only: living particles
 * fly on until their lifetime runs out.
 */
#include "platform/render/particles.h"

#include <cmath>

namespace platform {

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.inherit<RendererComponent>();
    t.field("rate", &ParticleSystem::rate).field("burst", &ParticleSystem::burst).field("duration", &ParticleSystem::duration);
    t.field("lifetime", &ParticleSystem::lifetime).field("lifetimeSpread", &ParticleSystem::lifetimeSpread);
    t.field("speed", &ParticleSystem::speed).field("speedSpread", &ParticleSystem::speedSpread);
    t.field("spread", &ParticleSystem::spread).field("size", &ParticleSystem::size).field("endSize", &ParticleSystem::endSize);
    t.field("startColor", &ParticleSystem::startColor).field("endColor", &ParticleSystem::endColor);
    t.field("gravity", &ParticleSystem::gravity).field("maxParticles", &ParticleSystem::maxParticles);
    t.field("playOnStart", &ParticleSystem::playOnStart);
    t.message("Play", &ParticleSystem::play).message("Stop", &ParticleSystem::stop);
}

void ParticleSystem::onStart() {
    if (playOnStart) play();
}

void ParticleSystem::onFrame() { simulate(engine().time().deltaTime); }

// Particles from an earlier run are kept and still count towards maxParticles.
void ParticleSystem::play() {
    emitting_ = true;
    clock_ = 0;
    owed_ = 0;
    emit(burst);
}

void ParticleSystem::emit(int count) {
    Random& random = engine().random();
    Vec3 origin = transform().position();
    Quat rotation = transform().rotation();
    // A spread of 0 gives 1, so every particle goes straight ahead; 180 gives -1, which covers the
    // whole sphere.
    float cosSpread = std::cos(std::clamp(spread, 0.0f, 180.0f) * kDeg2Rad);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction uniform over the cone's cap: cos(angle) uniform between cosSpread and 1.
        float c = random.range(cosSpread, 1.0f), s = std::sqrt(std::max(0.0f, 1 - c * c));
        float turn = random.range(0.0f, 2 * kPi);
        Vec3 dir = rotation * Vec3{s * std::cos(turn), s * std::sin(turn), c};
        Particle p;
        p.position = origin;
        p.velocity = dir * std::max(0.0f, speed + random.range(-speedSpread, speedSpread));
        // The floor keeps lifetime above zero, since colour and size divide age by it.
        p.lifetime = std::max(0.01f, lifetime + random.range(-lifetimeSpread, lifetimeSpread));
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    Vec3 fall{0, -9.81f * gravity * dt, 0};
    std::size_t kept = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += fall;
        p.position += p.velocity * dt;
        // Survivors slide down over expired entries in place; kept never passes the entry being
        // read, so nothing unread is overwritten.
        particles_[kept++] = p;
    }
    particles_.resize(kept);
    if (!emitting_) return;
    clock_ += dt;
    // The step that reaches the duration emits nothing from the rate.
    if (duration > 0 && clock_ >= duration) {
        emitting_ = false;
        return;
    }
    // At rate 10 and dt 0.016 each step owes 0.16, so the seventh reaches 1.12, emits one and
    // carries 0.12. Whole particles refused at maxParticles are dropped, not owed.
    owed_ += std::max(0.0f, rate) * dt;
    int whole = static_cast<int>(owed_);
    owed_ -= static_cast<float>(whole);
    emit(whole);
}

}  // namespace platform
