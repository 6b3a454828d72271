// Private to platform/audio: the OpenAL device behind a sounding Audio system.
#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace platform {

struct Audio::Device {
    static constexpr int kMaxVoices = 32;

    // The named output (or the default one); null with `error` set when none opens.
    static std::unique_ptr<Device> open(const std::string& name, std::string& error);
    ~Device();

    int start(const ClipHandle& clip, bool loop, float offset);
    void update(int voice, const VoiceSettings& s);
    void stop(int voice);
    int busyCount() const;
    // The listener at `position` looking along `forward`, in the game's axes.
    void listen(Vec3 position, Vec3 forward, Vec3 up);

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<std::pair<ClipHandle, ALuint>> buffers;  // clips stay alive while uploaded
    std::vector<ALuint> sources;
    std::vector<bool> busy;

private:
    ALuint buffer(const ClipHandle& clip);
    int freeVoice();
};

}  // namespace platform
