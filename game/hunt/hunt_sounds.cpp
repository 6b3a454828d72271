/*
 * Builds each hunt sound as a list of synthesised voices, turns the list into a clip under its
 * library name, and adds the three clips when the component is created. The make functions are
 * static and need no engine; only onCreate() touches the audio system.
 */
#include "game/hunt/hunt_sounds.h"

#include <vector>

namespace {

using platform::synth::Voice;
using platform::synth::Wave;

// The hunt's notes: a soft attack, a tail of under half the note.
Voice note(float hz, float start, float seconds, Wave wave, float volume) {
    return platform::synth::note(hz, start, seconds, wave, volume, {0.01f, 0.08f, 0.6f, seconds * 0.4f});
}

}  // namespace

platform::ClipHandle HuntSounds::makeGameOver() {
    std::vector<Voice> voices{note(110, 0, 1.6f, Wave::Saw, 0.25f)};
    // Applies to the drone alone, as it is still the only voice in the list.
    voices.back().lowpassHz = 600;
    const float phrase[] = {392, 349.2f, 311.1f, 261.6f};  // G F Eb C, falling
    // Notes start 0.3 s apart and last 0.35, so they overlap slightly; the last is held for 0.9.
    for (int i = 0; i < 4; ++i) voices.push_back(note(phrase[i], 0.3f * i, i == 3 ? 0.9f : 0.35f, Wave::Triangle, 0.5f));
    return platform::synth::make(kGameOver, voices, 9);
}

platform::ClipHandle HuntSounds::makeClear() {
    std::vector<Voice> voices;
    const float arpeggio[] = {523.3f, 659.3f, 784, 1046.5f};  // C E G C, rising
    for (int i = 0; i < 4; ++i) voices.push_back(note(arpeggio[i], 0.12f * i, 0.5f, Wave::Square, 0.22f));
    // Starts at 0.48, one 0.12 s beat after the arpeggio's last note at 0.36.
    voices.push_back(note(2093, 0.48f, 0.8f, Wave::Sine, 0.3f));
    return platform::synth::make(kClear, voices, 8);
}

platform::ClipHandle HuntSounds::makeKill() {
    std::vector<Voice> voices{note(1318.5f, 0, 0.09f, Wave::Square, 0.18f), note(1975.5f, 0.07f, 0.22f, Wave::Sine, 0.35f)};
    return platform::synth::make(kKill, voices, 7);
}

void HuntSounds::onCreate() {
    auto* audio = engine().findSystem<platform::Audio>();
    if (!audio) return;
    audio->addClip(makeGameOver());
    audio->addClip(makeClear());
    audio->addClip(makeKill());
}
