// Billboard particle effects (muzzle flash, hit dust, blood). The simulation runs in the
// frame update, headless too, so effects age and end the same with or without a screen.
// A Light on the same object is the effect's optional light; components change its intensity.
#pragma once
#include <vector>

#include "platform/render/renderers.h"

namespace platform {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public RendererComponent {
public:
    float rate = 10;              // particles per second while emitting
    int burst = 0;                // particles at once when the effect starts
    float duration = 0;           // seconds of emission; 0 emits for ever
    float lifetime = 1;           // seconds a particle lives
    float lifetimeSpread = 0;     // lifetime varies by up to this much either way
    float speed = 1;              // start speed, world units per second
    float speedSpread = 0;
    float spread = 25;            // cone half-angle around the object's forward, degrees (180: all round)
    float size = 0.2f;            // world size at birth
    float endSize = 0.2f;         // world size at death
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};   // colour over life, ending faded out by default
    float gravity = 0;            // multiples of 9.81 downward
    int maxParticles = 500;
    bool playOnStart = true;

    static void describe(TypeBuilder<ParticleSystem>& t);
    Kind renderKind() const override { return Kind::Particles; }

    void onStart() override;
    void onFrame() override;

    // Starts (again): clears the clock and fires the burst.
    void play();
    void stop() { emitting_ = false; }
    bool isEmitting() const { return emitting_; }
    // Adds `count` particles at the object, up to maxParticles.
    void emit(int count);
    // Advances every particle by `dt` seconds and emits what the rate asks.
    void simulate(float dt);
    const std::vector<Particle>& particles() const { return particles_; }
    // Colour and size of a particle at its age.
    Color colorOf(const Particle& p) const {
        float t = clamp01(p.age / p.lifetime);
        return {lerp(startColor.r, endColor.r, t), lerp(startColor.g, endColor.g, t), lerp(startColor.b, endColor.b, t),
                lerp(startColor.a, endColor.a, t)};
    }
    float sizeOf(const Particle& p) const { return lerp(size, endSize, clamp01(p.age / p.lifetime)); }

private:
    std::vector<Particle> particles_;
    float clock_ = 0;
    float owed_ = 0;  // fractional particles carried between frames
    bool emitting_ = false;
};

}  // namespace platform
