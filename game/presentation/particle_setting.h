// ParticleSetting: an effect that ends itself. It may start shifted and randomly turned,
// fades its light while it lives, and leaves an effect of its own where it ends.
#pragma once
#include "platform/core/core.h"

class ParticleSetting : public platform::Component {
public:
    float LightIntensityMult = -0.5f;   // change of the effect's light intensity per second
    float LifeTime = 1.0f;              // seconds the effect lives (game clock)
    bool RandomRotation = false;        // turn the effect randomly when it starts
    platform::Vec3 PositionOffset;      // shift of its position when it starts
    platform::TemplateRef SpawnEnd;     // effect made where this one ends; none when empty

    static void describe(platform::TypeBuilder<ParticleSetting>& t);
    void onStart() override;
    void onFrame() override;

private:
    void randomise();
    double timetemp = 0;  // game clock when the effect started
    bool ended_ = false;
};
