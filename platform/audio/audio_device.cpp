// The OpenAL side of Audio: buffers for clips, a fixed pool of voices, the listener.
#include "platform/audio/audio_device.h"

#include <algorithm>

namespace platform {
namespace {

// The game's axes are left-handed (z forward); OpenAL's are right-handed.
void toAl(Vec3 v, ALfloat* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

}  // namespace

// On failure a step releases what the earlier ones opened, sets error and returns null. A Device
// is made only once its context is current, so the destructor can count on both handles.
std::unique_ptr<Audio::Device> Audio::Device::open(const std::string& name, std::string& error) {
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!device) {
        error = name.empty() ? "no default output" : "no output named '" + name + "'";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        error = "the output would not take a context";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    auto d = std::make_unique<Device>();
    d->device = device;
    d->context = context;
    // Gain falls as reference / distance at OpenAL's default rolloff: with a minDistance of 2, a
    // source 8 away plays at 0.25. Nearer than the reference or beyond the maximum it stops
    // changing.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return d;
}

Audio::Device::~Device() {
    // The AL calls below act on the current context. Sources go before buffers, because OpenAL
    // refuses to delete a buffer still attached to a source, and the context is released before it
    // is destroyed.
    alcMakeContextCurrent(context);
    for (ALuint s : sources) alSourceStop(s);
    if (!sources.empty()) alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
    for (auto& [clip, id] : buffers) alDeleteBuffers(1, &id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

// One buffer per clip object, matched by handle and not by content, and kept until the device
// closes. The stored handle keeps the clip alive, so another clip cannot take its address and
// match by mistake.
ALuint Audio::Device::buffer(const ClipHandle& clip) {
    for (auto& [c, id] : buffers)
        if (c == clip) return id;
    ALuint id = 0;
    alGenBuffers(1, &id);
    ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(id, format, clip->samples().data(), static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t)),
                 clip->sampleRate());
    buffers.emplace_back(clip, id);
    return id;
}

// A voice number is an index into both sources and busy, which grow together. Free slots are
// reused before a new source is made; OpenAL may refuse one before kMaxVoices is reached, which
// also gives -1.
int Audio::Device::freeVoice() {
    for (std::size_t i = 0; i < busy.size(); ++i)
        if (!busy[i]) return static_cast<int>(i);
    if (static_cast<int>(sources.size()) >= kMaxVoices) return -1;
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return -1;
    sources.push_back(s);
    busy.push_back(false);
    return static_cast<int>(sources.size()) - 1;
}

int Audio::Device::start(const ClipHandle& clip, bool loop, float offset) {
    // Checked before a voice is taken, so an empty clip uses up no slot.
    if (clip->samples().empty()) return -1;
    int voice = freeVoice();
    if (voice < 0) return -1;
    ALuint s = sources[voice];
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer(clip)));
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(s, AL_SEC_OFFSET, offset);
    alSourcePlay(s);
    // Reaching the end of the sound does not clear this mark; stop does.
    busy[voice] = true;
    return voice;
}

void Audio::Device::update(int voice, const VoiceSettings& v) {
    // Lets callers pass the -1 of a failed start, or a voice already stopped.
    if (voice < 0 || voice >= static_cast<int>(sources.size()) || !busy[voice]) return;
    ALuint s = sources[voice];
    alSourcef(s, AL_GAIN, v.gain);
    alSourcef(s, AL_PITCH, std::max(v.pitch, 0.01f));  // OpenAL takes no pitch of 0
    // A flat sound sits at the listener's own position, so neither distance nor direction changes
    // it.
    alSourcei(s, AL_SOURCE_RELATIVE, v.spatial ? AL_FALSE : AL_TRUE);
    ALfloat at[3] = {0, 0, 0};
    if (v.spatial) toAl(v.position, at);
    alSourcefv(s, AL_POSITION, at);
    alSourcef(s, AL_REFERENCE_DISTANCE, std::max(v.minDistance, 0.01f));
    // Keeps the maximum from falling below the minimum: 5 and 2 give 5.
    alSourcef(s, AL_MAX_DISTANCE, std::max(v.maxDistance, v.minDistance));
}

void Audio::Device::stop(int voice) {
    if (voice < 0 || voice >= static_cast<int>(sources.size())) return;
    alSourceStop(sources[voice]);
    // Detaches the clip's buffer, so the idle source no longer holds on to it.
    alSourcei(sources[voice], AL_BUFFER, 0);
    busy[voice] = false;
}

int Audio::Device::busyCount() const { return static_cast<int>(std::count(busy.begin(), busy.end(), true)); }

void Audio::Device::listen(Vec3 position, Vec3 forward, Vec3 up) {
    ALfloat p[3], o[6];
    toAl(position, p);
    // OpenAL expects forward in the first three values and up in the last three.
    toAl(forward, o);
    toAl(up, o + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, o);
}

}  // namespace platform
