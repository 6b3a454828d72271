/*
 * Compares the target's health with the last frame's, fades in the flinch on a loss and fades back
 * to the default clip when it has run. Without a Status or an Animation at the start it does
 * nothing.
 */
#include "game/presentation/hit_flinch.h"

#include "game/quarry/status.h"

namespace {
constexpr float kBackToWalk = 0.15f;  // seconds to fade from the flinch back to the walk
}

void HitFlinch::onStart() {
    if (auto* s = getComponent<Status>()) {
        status_ = platform::Ref<Status>(s);
        lastHp_ = s->hp;
    }
    if (auto* a = getComponent<platform::Animation>()) animation_ = platform::Ref<platform::Animation>(a);
}

void HitFlinch::onFrame() {
    Status* status = status_.get();
    platform::Animation* animation = animation_.get();
    if (!status || !animation) return;
    // A drop from 10 to 7 flinches; a drop to 0 does not, so a kill starts no flinch.
    if (status->hp < lastHp_ && status->hp >= 1) flinch(*animation);
    lastHp_ = status->hp;
    if (flinching_) settle(*animation);
}

void HitFlinch::flinch(platform::Animation& animation) {
    if (!animation.crossFade(clip, fade)) return;
    if (platform::AnimationState* state = animation.state(clip)) state->time = 0;
    flinching_ = true;
}

void HitFlinch::settle(platform::Animation& animation) {
    const platform::AnimationState* state = animation.state(clip);
    // A missing or stopped state counts as finished, so the target cannot stay stuck in the
    // flinch.
    if (state && state->playing && state->time < state->length) return;
    animation.crossFade(animation.clip, kBackToWalk);
    flinching_ = false;
}
