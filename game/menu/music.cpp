#include "game/menu/music.h"

#include <algorithm>
#include <cmath>

#include "platform/prefs/prefs.h"

using platform::synth::Voice;
using platform::synth::Wave;

void bgm::onFrame() {
    if (!thisaudio) return;
    auto& prefs = engine().prefs();
    int state = prefs.getInt("bgm");
    // In state 0 a nonzero "bgm_on" mutes the music; state 1 mutes it regardless, and other states
    // leave the mute flag as it was.
    if (state == 0) thisaudio->mute = prefs.getInt("bgm_on") != 0;
    else if (state == 1) thisaudio->mute = true;
}

void BGM_SET::onStart() { engine().prefs().setInt("bgm", BGM_STATE); }

void BackGroundManager::onBackground(bool paused) { log(paused ? "go to Background" : "go to Foreground"); }

void FontManager::onCreate() {
    Instance = platform::Ref<FontManager>(this);
    for (const std::string& file : Font_UI) {
        auto font = platform::Font::load(file);
        // A file that fails to load takes no slot, so positions in fonts_ can differ from those in
        // Font_UI.
        if (font) fonts_.push_back(std::move(*font));
        else log("FontManager: " + font.error());
    }
}

namespace {

constexpr float kBeat = 60.0f / 66.0f;  // 66 beats a minute: slow and calm
constexpr float kBar = 4 * kBeat;
constexpr int kBars = 8;
constexpr int kRate = 22050;
const std::size_t kLoopFrames = static_cast<std::size_t>(kBars * kBar * kRate);

// Note 69 is 440 Hz and 12 steps halve or double it, so 57 gives 220 Hz.
float hz(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

Voice note(int midi, float start, float seconds, Wave wave, float volume, float attack, float release, float lowpass = 0) {
    Voice v = platform::synth::tone(hz(midi), seconds, wave, volume);
    v.start = start;
    v.envelope = {attack, seconds * 0.3f, 0.75f, release};
    v.lowpassHz = lowpass;
    return v;
}

// A minor - F - C - G, twice; the second time closes on C and leads back to A minor.
struct Chord {
    int root;
    int third, fifth;
};
constexpr Chord kChords[kBars] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62},
                                  {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {48, 52, 55}};
// The bells' tune, one entry per half bar (0 rests).
constexpr int kTune[kBars * 2] = {76, 72, 77, 76, 79, 76, 74, 71, 76, 79, 77, 72, 74, 79, 72, 0};

// The notes of the loop, made off the main thread (see MenuTheme::make): nothing here is shared.
std::vector<std::int16_t> themeSamples() {
    std::vector<Voice> voices;
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = kChords[bar];
        float at = bar * kBar;
        // Pads hold a little past the bar line, so each chord melts into the next.
        for (int n : {c.third, c.fifth, c.root + 12})
            voices.push_back(note(n, at, kBar * 1.25f, Wave::Triangle, 0.13f, 0.6f, 0.9f, 900));
        voices.push_back(note(c.root - 12, at, kBar * 0.5f, Wave::Sine, 0.28f, 0.05f, 0.6f));
        voices.push_back(note(c.root - 12, at + kBar * 0.5f, kBar * 0.6f, Wave::Sine, 0.22f, 0.05f, 0.8f));
        for (int half = 0; half < 2; ++half) {
            int tune = kTune[bar * 2 + half];
            if (tune == 0) continue;
            voices.push_back(note(tune, at + half * kBar * 0.5f, kBeat * 2.6f, Wave::Sine, 0.16f, 0.01f, kBeat * 1.8f));
            voices.push_back(note(tune + 12, at + half * kBar * 0.5f, kBeat * 1.2f, Wave::Sine, 0.04f, 0.005f, kBeat));
        }
    }
    platform::ClipHandle played = platform::synth::make("menu/theme.render", voices, 3, kRate);
    // What rings past the last bar line is laid over the first bars: the loop is one piece.
    const auto& rendered = played->samples();
    const std::size_t length = kLoopFrames;
    std::vector<std::int16_t> loop(rendered.begin(), rendered.begin() + std::min(length, rendered.size()));
    loop.resize(length, 0);
    for (std::size_t i = length; i < rendered.size(); ++i) {
        std::size_t at = (i - length) % length;
        int sum = loop[at] + rendered[i];
        loop[at] = static_cast<std::int16_t>(std::clamp(sum, -32767, 32767));
    }
    return loop;
}

}  // namespace

// Its length is known before a note is made: a player's first frames never wait for the notes.
platform::ClipHandle MenuTheme::make() {
    return std::make_shared<const platform::AudioClip>(kName, kRate, 1, kLoopFrames, themeSamples);
}

void MenuTheme::onCreate() {
    auto* audio = engine().findSystem<platform::Audio>();
    if (audio) audio->addClip(make());
}
