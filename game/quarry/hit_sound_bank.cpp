/*
 * Builds three short clips by mixing synthesised voices and adds them to the audio library. Each
 * builder shapes its noise and tone voices, then gives them to synth::make under the name by which
 * the clip is later found. HitSoundBank runs the installation at creation if an audio system
 * exists.
 */
#include "game/quarry/hit_sound_bank.h"

#include "platform/audio/audio.h"

namespace {

namespace synth = platform::synth;

platform::ClipHandle bodyThump() {
    synth::Voice thud = synth::noiseBurst(0.22f, 900, 0.9f);
    synth::Voice body = synth::tone(110, 0.18f, synth::Wave::Sine, 0.8f);
    // The tone slides from 110 down to 55 Hz, an octave, which makes the thump sink.
    body.endHz = 55;
    body.envelope = {0.002f, 0.08f, 0.3f, 0.08f};
    return synth::make("quarry/hit_body", {thud, body}, 11);
}

platform::ClipHandle headCrack() {
    synth::Voice crack = synth::noiseBurst(0.12f, 4500, 1.0f);
    synth::Voice knock = synth::tone(420, 0.1f, synth::Wave::Triangle, 0.6f);
    knock.endHz = 180;
    knock.envelope = {0.001f, 0.04f, 0.2f, 0.04f};
    synth::Voice tail = synth::noiseBurst(0.3f, 700, 0.5f);
    tail.start = 0.04f;
    return synth::make("quarry/hit_head", {crack, knock, tail}, 12);
}

// A bright two-note click: a clip of cartridges taken up.
platform::ClipHandle ammoChime() {
    synth::Voice click = synth::noiseBurst(0.05f, 6000, 0.6f);
    synth::Voice low = synth::tone(660, 0.08f, synth::Wave::Triangle, 0.5f);
    synth::Voice high = synth::tone(990, 0.12f, synth::Wave::Triangle, 0.5f);
    // Starts the higher note after the lower one, so they are heard in turn and not as a chord.
    high.start = 0.07f;
    return synth::make("quarry/ammoget", {click, low, high}, 13);
}

}  // namespace

void installHitSounds(platform::Audio& audio) {
    audio.addClip(bodyThump());
    audio.addClip(headCrack());
    audio.addClip(ammoChime());
}

void HitSoundBank::onCreate() {
    if (auto* audio = engine().findSystem<platform::Audio>()) installHitSounds(*audio);
}
