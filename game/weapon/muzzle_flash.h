// MuzzleFlash: a shot's flash removes itself after its short life, its light dying meanwhile.
#pragma once
#include "platform/core/core.h"

class MuzzleFlash : public platform::Component {
public:
    float LifeTime = 0.15f;  // seconds of game clock the flash lives

    static void describe(platform::TypeBuilder<MuzzleFlash>& t);
    void onStart() override;
    void onFrame() override;

private:
    float startIntensity_ = 0;
    double startTime_ = 0;
};
