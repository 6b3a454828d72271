/*
 * Builds three clips from synthesized voices and registers them when the component is created. The
 * make functions are static and need no engine, so a clip can be built without the component.
 */
#include "game/armory/armory_sounds.h"

#include <vector>

namespace {

using platform::synth::Voice;
using platform::synth::Wave;

// The screens' notes: a quick attack, a short tail.
Voice note(float hz, float start, float seconds, Wave wave, float volume) {
    // The last envelope value grows with the note: 0.3 seconds gives 0.15.
    return platform::synth::note(hz, start, seconds, wave, volume, {0.005f, 0.04f, 0.5f, seconds * 0.5f});
}

}  // namespace

platform::ClipHandle ArmorySounds::makeClick() {
    Voice tick = platform::synth::noiseBurst(0.03f, 3500, 0.5f);
    return platform::synth::make(kClick, {tick, note(1800, 0, 0.03f, Wave::Sine, 0.2f)}, 21);
}

platform::ClipHandle ArmorySounds::makeBuy() {
    // The second note starts at 0.09, before the first one's 0.12 seconds are over, so the two
    // overlap.
    std::vector<Voice> voices{note(987.8f, 0, 0.12f, Wave::Square, 0.2f), note(1318.5f, 0.09f, 0.3f, Wave::Square, 0.2f)};
    Voice shimmer = platform::synth::noiseBurst(0.25f, 9000, 0.12f);
    shimmer.start = 0.05f;
    voices.push_back(shimmer);
    return platform::synth::make(kBuy, voices, 22);
}

platform::ClipHandle ArmorySounds::makeError() {
    // Here the second note starts at 0.16, after the first one's 0.12 seconds, which separates the
    // two buzzes.
    return platform::synth::make(kError, {note(130.8f, 0, 0.12f, Wave::Saw, 0.3f), note(123.5f, 0.16f, 0.16f, Wave::Saw, 0.3f)}, 23);
}

void ArmorySounds::onCreate() {
    auto* audio = engine().findSystem<platform::Audio>();
    if (!audio) return;
    audio->addClip(makeClick());
    audio->addClip(makeBuy());
    audio->addClip(makeError());
}
