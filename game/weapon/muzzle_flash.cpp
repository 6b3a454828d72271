/*
 * Schedules its own object's removal at start, then dims the object's light in a straight line
 * from its initial intensity.
 */
#include "game/weapon/muzzle_flash.h"

#include <algorithm>

#include "platform/render/render.h"

void MuzzleFlash::describe(platform::TypeBuilder<MuzzleFlash>& t) { t.field("LifeTime", &MuzzleFlash::LifeTime); }

void MuzzleFlash::onStart() {
    startTime_ = engine().time().time;
    if (auto* light = getComponent<platform::Light>()) startIntensity_ = light->intensity;
    engine().remove(gameObject(), LifeTime);
}

void MuzzleFlash::onFrame() {
    auto* light = getComponent<platform::Light>();
    // A zero lifetime would divide by zero below.
    if (!light || LifeTime <= 0) return;
    auto age = static_cast<float>(engine().time().time - startTime_);
    // At 0.05 of 0.15 seconds, two thirds of the intensity remain.
    light->intensity = startIntensity_ * std::max(0.0f, 1 - age / LifeTime);
}
