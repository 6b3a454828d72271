// platform/audio — the game's sound: clips, the sources that play them, the one listener.
// Owns: AudioClip (PCM from WAV bytes or made by the synth helpers, at once or later), the
// AudioSource and AudioListener components, the Audio system with its clip library, the
// player's master volume, the sound device, and the threads that make clips that come later
// (game code hands over a maker and never sees a thread).
// Uses: OpenAL Soft (inside audio_device.cpp only) and platform/core.
// Never touches: windows, input, rendering, nor any game rule. Without a device (a headless
// run, or none found) everything runs silent and sources still keep time on the clock.
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/clip_ref.h"
#include "platform/core/core.h"

namespace platform {

// Immutable 16-bit PCM, mono or stereo (only mono clips are placed in 3D).
class AudioClip {
public:
    // Makes the samples of a clip that comes later (see below).
    using Maker = std::function<std::vector<std::int16_t>()>;

    // Interleaved samples; channels other than 2 are taken as mono.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    // A clip of a known length whose samples `make` produces later: on the Audio system's
    // worker thread once the clip is in the library of an Audio with a device, else when first
    // asked for. Until then it plays silently and keeps time like any clip, so what a run does
    // never depends on when the samples came. Samples past `frames` are cut, missing ones are 0.
    AudioClip(std::string name, int sampleRate, int channels, std::size_t frames, Maker make);

    // Parses a RIFF/WAVE file: PCM 8 or 16 bit, or 32-bit float, 1 or 2 channels.
    static Result<std::shared_ptr<const AudioClip>> fromWav(std::string name, std::span<const std::uint8_t> bytes);
    static Result<std::shared_ptr<const AudioClip>> fromWavFile(const std::filesystem::path& file);
    // The clip as a 16-bit PCM WAV file (to listen to a synthesised sound outside the game).
    std::vector<std::uint8_t> toWav() const;

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // The samples; a clip that comes later makes them first (or waits for the worker making them).
    const std::vector<std::int16_t>& samples() const;
    // The samples are there: asking for them now does not wait.
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    std::size_t frames() const { return frames_; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::size_t frames_;
    // Written once (by the maker's caller, under the flag) before ready_ says so.
    mutable std::vector<std::int16_t> samples_;
    mutable Maker make_;
    mutable std::once_flag made_;
    mutable std::atomic<bool> ready_{false};
};


// Sounds made in code: voices of tones and noise with envelopes, mixed into one mono clip.
namespace synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Attack and decay to the sustain level, held, then released at the voice's end (seconds, 0..1).
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

struct Voice {
    Wave wave = Wave::Sine;
    float startHz = 440;
    float endHz = 0;      // pitch sweeps linearly to this; 0 keeps startHz
    float start = 0;      // seconds into the clip
    float seconds = 0.2f;
    float volume = 1;
    Envelope envelope;
    float lowpassHz = 0;  // a one-pole low-pass over the voice; 0 leaves it open
};

// A tone of one wave.
Voice tone(float hz, float seconds, Wave wave = Wave::Sine, float volume = 1);
// A tone placed `start` seconds into the clip, shaped by `envelope`: one note of a phrase.
Voice note(float hz, float start, float seconds, Wave wave, float volume, Envelope envelope);
// A burst of white noise that dies away fast, softened by a low-pass (a shot, a thud, a click).
Voice noiseBurst(float seconds, float lowpassHz, float volume = 1);
// Mixes the voices (clipped to -1..1) into a clip; noise is drawn from `seed`, so a sound is
// the same on every run.
ClipHandle make(std::string name, const std::vector<Voice>& voices, std::uint32_t seed = 1, int sampleRate = 22050);

}  // namespace synth

class Audio;

// Plays clips from its object. Scene data fields: "clip", "playOnAwake", "loop", "volume",
// "pitch", "mute", "spatialBlend" (0 flat, 1 placed at the object), "minDistance", "maxDistance".
// Playback time follows the real clock times the pitch, with or without a sound device.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool playOnAwake = false;
    bool loop = false;
    float volume = 1;
    float pitch = 1;  // also the speed of playback; 0 holds it
    bool mute = false;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;

    static void describe(TypeBuilder<AudioSource>& t);

    // Plays `clip` from its start (a source plays one main clip at a time).
    void play();
    // Plays a clip over whatever is playing, once, at `volumeScale`; it ends on its own.
    void playOneShot(AudioClipRef oneShot, float volumeScale = 1);
    // Stops the main clip and every one-shot.
    void stop();
    // The main clip or any one-shot is sounding.
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const { return main_.position; }
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    // Moves playback on by `realSeconds` (the engine does it each frame).
    void advance(float realSeconds);

    void onEnable() override;
    void onDisable() override;
    void onLateFrame() override;

private:
    struct Playback {
        ClipHandle clip;
        float position = 0;
        float volumeScale = 1;
        bool loop = false;
        int voice = -1;  // the device's voice, -1 when silent
        bool awaiting = false;  // its clip comes later: the voice starts once the samples are there
    };
    void start(Playback& p);
    void sound(Playback& p);
    void endMain();
    void release(Playback& p);
    void push(const Playback& p);
    Audio* audio() const;
    Playback main_;
    std::vector<Playback> oneShots_;
};

// The ears of the scene: the first active, enabled listener is the one that hears. The
// cinematic camera turns its own listener on and the scope camera's off when it cuts.
class AudioListener : public Component {
public:
    static void describe(TypeBuilder<AudioListener>&) {}
};

// What a source asks the device to do with one voice.
struct VoiceSettings {
    float gain = 1;
    float pitch = 1;
    bool spatial = false;
    Vec3 position;
    float minDistance = 1;
    float maxDistance = 500;
};

struct AudioOptions {
    bool headless = false;
    std::string deviceName;  // empty: the system's default output
};

// The sound device and the clip library. Silent when headless or without a device, saying so
// once in the log; every call works either way.
class Audio : public EngineSystem {
public:
    Audio(Engine& engine, AudioOptions options);
    ~Audio() override;

    bool silent() const;
    // Makes a clip playable by its name from scene data. A clip that comes later is made on
    // this system's worker thread when there is a device to hear it (no frame waits for it;
    // sources start sounding once it is ready), and not at all in a silent run unless asked.
    void addClip(ClipHandle clip);
    // The library's clip, or assets/sounds/<name>.wav loaded once; null when neither exists.
    ClipHandle clip(std::string_view name);

    // The player's sound volume (0..1) over every voice; sources apply it from their next frame.
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    // --- voices, for AudioSource ---
    // A voice playing `clip` from `offset` seconds; -1 when silent or out of voices.
    int startVoice(const ClipHandle& clip, bool loop, float offset);
    void updateVoice(int voice, const VoiceSettings& settings);
    void stopVoice(int voice);
    int voicesInUse() const;

    // The listener that hears: the first active, enabled one in scene order, or null.
    AudioListener* activeListener() const;
    // Places the device's listener at the active AudioListener.
    void render() override;

    struct Device;

private:
    Engine& engine_;
    std::vector<ClipHandle> library_;
    std::vector<std::string> missing_;  // names already looked for in vain
    std::unique_ptr<Device> device_;
    float masterVolume_ = 1;
    // Starts making a clip that comes later on a thread of its own (once per clip).
    void makeLater(const ClipHandle& clip);
    // Clips that come later being made, and their threads: each ends when its clip is made,
    // joined at the latest when the system goes.
    std::vector<ClipHandle> making_;
    std::vector<std::jthread> makers_;
};

// Adds the Audio engine system once, silent when `headless`, and returns it.
Audio& installAudio(Engine& engine, bool headless);

}  // namespace platform
