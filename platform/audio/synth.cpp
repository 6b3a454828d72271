// The sound synth: the game's shots, bolts, hits and jingles are made here, not recorded.
#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"

namespace platform::synth {
namespace {

// A small generator of its own, so a sound never depends on the game's random stream.
struct Noise {
    std::uint32_t state;
    float next() {
        // Unsigned arithmetic wraps, so equal seeds give equal sequences.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly; dividing by 2^23 and subtracting 1 gives -1 up to
        // just below 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

float level(const Envelope& e, float t, float seconds) {
    float releaseStart = std::max(0.0f, seconds - e.release);
    float v;
    // With attack 0.1, decay 0.2 and sustain 0.5, the level at 0.2 s is 1 - 0.5 * 0.1 / 0.2 =
    // 0.75.
    if (e.attack > 0 && t < e.attack) v = t / e.attack;
    else if (t < e.attack + e.decay) v = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
    else v = e.sustain;
    // Release scales the level reached so far. If it is longer than the sound it acts from the
    // first sample: 0.1 s with a 0.2 s release starts at half.
    if (t >= releaseStart && e.release > 0) v *= std::max(0.0f, (seconds - t) / e.release);
    return v;
}

float oscillator(Wave wave, float phase, Noise& noise) {
    // Phase counts whole cycles, so only its fraction matters.
    float cycle = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(2 * kPi * cycle);
        case Wave::Square: return cycle < 0.5f ? 1.0f : -1.0f;
        case Wave::Triangle: return 4 * std::fabs(cycle - 0.5f) - 1;
        case Wave::Saw: return 2 * cycle - 1;
        case Wave::Noise: return noise.next();
    }
    return 0;
}

void render(const Voice& v, std::vector<float>& mix, int rate, Noise& noise) {
    auto first = static_cast<std::size_t>(std::max(0.0f, v.start) * rate);
    auto count = static_cast<std::size_t>(std::max(0.0f, v.seconds) * rate);
    // An end frequency of zero or less means no sweep.
    float endHz = v.endHz > 0 ? v.endHz : v.startHz;
    // One-pole low-pass coefficient for the cut-off.
    float alpha = v.lowpassHz > 0 ? 1 - std::exp(-2 * kPi * v.lowpassHz / rate) : 1;
    float phase = 0, filtered = 0;
    // The mix bound also matters because start, length and total are each truncated to samples
    // separately.
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        float t = static_cast<float>(i) / rate;
        // The last sample lands on endHz; the count test avoids dividing by zero for a single
        // sample.
        float hz = lerp(v.startHz, endHz, count > 1 ? static_cast<float>(i) / (count - 1) : 0);
        filtered += alpha * (oscillator(v.wave, phase, noise) - filtered);
        mix[first + i] += filtered * v.volume * level(v.envelope, t, v.seconds);
        // Adding up phase step by step keeps the wave continuous while the frequency sweeps.
        phase += hz / rate;
    }
}

}  // namespace

Voice tone(float hz, float seconds, Wave wave, float volume) {
    Voice v;
    v.wave = wave;
    v.startHz = hz;
    v.seconds = seconds;
    v.volume = volume;
    return v;
}

Voice note(float hz, float start, float seconds, Wave wave, float volume, Envelope envelope) {
    Voice v = tone(hz, seconds, wave, volume);
    v.start = start;
    v.envelope = envelope;
    return v;
}

Voice noiseBurst(float seconds, float lowpassHz, float volume) {
    Voice v = tone(0, seconds, Wave::Noise, volume);
    v.lowpassHz = lowpassHz;
    v.envelope = {0.002f, seconds * 0.3f, 0.15f, seconds * 0.6f};
    return v;
}

ClipHandle make(std::string name, const std::vector<Voice>& voices, std::uint32_t seed, int sampleRate) {
    float end = 0;
    for (const Voice& v : voices) end = std::max(end, v.start + v.seconds);
    std::vector<float> mix(static_cast<std::size_t>(end * sampleRate), 0.0f);
    // All voices draw from this one generator in order, so adding or moving a noise voice changes
    // the noise after it.
    Noise noise{seed};
    for (const Voice& v : voices) render(v, mix, sampleRate, noise);
    std::vector<std::int16_t> pcm(mix.size());
    std::transform(mix.begin(), mix.end(), pcm.begin(), [](float s) {
        // Clamping after the sum makes loud overlaps flatten instead of wrapping: 1.4 becomes
        // 32767.
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
    });
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, 1, std::move(pcm));
}

}  // namespace platform::synth
