// AudioSource: playback kept on the clock, so a silent run knows what would be sounding.
#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"

namespace platform {

// Tracks one main playback and a list of overlapping one-shots by position in seconds, whether or
// not a voice is sounding them. Each late frame, advance moves the positions by unscaled time,
// ends what has run out, and hands the rest to sound, which either starts a waiting clip or pushes
// current settings to its voice. A negative voice number means no voice is held, and release is
// the one place that gives a voice back.
void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip).field("playOnAwake", &AudioSource::playOnAwake);
    t.field("loop", &AudioSource::loop).field("volume", &AudioSource::volume).field("pitch", &AudioSource::pitch);
    t.field("mute", &AudioSource::mute).field("spatialBlend", &AudioSource::spatialBlend);
    t.field("minDistance", &AudioSource::minDistance).field("maxDistance", &AudioSource::maxDistance);
    t.message("Play", &AudioSource::play).message("Stop", &AudioSource::stop);
}

Audio* AudioSource::audio() const { return engine().findSystem<Audio>(); }

void AudioSource::play() {
    // The voice must go back before main_ is overwritten, or its number would be lost. One-shots
    // play on.
    release(main_);
    main_ = {};
    main_.clip = clip.resolve(engine());
    main_.loop = loop;
    if (main_.clip) start(main_);
}

void AudioSource::playOneShot(AudioClipRef oneShot, float volumeScale) {
    Playback p;
    p.clip = oneShot.resolve(engine());
    if (!p.clip) return;
    p.volumeScale = volumeScale;
    oneShots_.push_back(p);
    // Starts the stored copy, not p, so the voice number lands in the entry that advance and
    // release will use.
    start(oneShots_.back());
}

void AudioSource::endMain() {
    release(main_);
    main_.clip.reset();
    main_.position = 0;
}

void AudioSource::stop() {
    endMain();
    for (Playback& p : oneShots_) release(p);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const { return main_.clip != nullptr || !oneShots_.empty(); }

void AudioSource::advance(float realSeconds) {
    // A negative pitch stops the clock instead of running it backwards; at pitch 2, half a second
    // advances the position by 1.
    float step = realSeconds * std::max(pitch, 0.0f);
    main_.loop = loop;  // a script may change it while the clip plays
    if (main_.clip) {
        main_.position += step;
        float length = main_.clip->length();
        // A looping 2-second clip at 2.3 wraps to 0.3. A zero length skips fmod, which would give
        // NaN, and ends the playback instead.
        if (main_.loop && length > 0) main_.position = std::fmod(main_.position, length);
        else if (main_.position >= length) endMain();
    }
    for (Playback& p : oneShots_) p.position += step;
    std::erase_if(oneShots_, [this](Playback& p) {
        if (p.position < p.clip->length()) return false;
        release(p);
        return true;
    });
    if (main_.clip) sound(main_);
    for (Playback& p : oneShots_) sound(p);
}

void AudioSource::start(Playback& p) {
    Audio* a = audio();
    if (a) p.voice = a->startVoice(p.clip, p.loop, p.position);
    // Waits only for samples still being made. A ready clip that got no voice runs on unheard and
    // is not started again.
    p.awaiting = p.voice < 0 && a && !a->silent() && !p.clip->ready();
    push(p);
}

// A clip that came later sounds, once it is there, from where its playback has got to by now.
void AudioSource::sound(Playback& p) {
    if (p.awaiting && p.clip->ready()) start(p);
    else push(p);
}

void AudioSource::release(Playback& p) {
    if (p.voice < 0) return;
    if (Audio* a = audio()) a->stopVoice(p.voice);
    p.voice = -1;
}

void AudioSource::push(const Playback& p) {
    if (p.voice < 0) return;
    Audio* a = audio();
    if (!a) return;
    VoiceSettings s;
    // Volume 0.8 with a scale of 2 is capped at 1.
    s.gain = mute ? 0 : std::clamp(volume * p.volumeScale, 0.0f, 1.0f);
    s.pitch = pitch;
    s.spatial = spatialBlend >= 0.5f;
    s.position = transform().position();
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
    a->updateVoice(p.voice, s);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onLateFrame() { advance(engine().time().unscaledDeltaTime); }

}  // namespace platform
