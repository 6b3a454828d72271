// The Audio system: the clip library, and a device when there is one.
#include <algorithm>
#include <system_error>

#include "platform/audio/audio_device.h"

namespace platform {
namespace {

// Sound names come from scene data; they may not climb out of assets/sounds.
bool safeName(std::string_view name) {
    // The empty check comes first because front() needs a character. "ui/click" passes, while
    // "../click", "/click" and even "a..b" are refused.
    return !name.empty() && name.find("..") == std::string_view::npos && name.front() != '/' &&
           name.find('\\') == std::string_view::npos;
}

}  // namespace

// A headless run and a failed open both leave device_ null, which is what silent() and the voice
// methods test. Neither stops the game.
Audio::Audio(Engine& engine, AudioOptions options) : engine_(engine) {
    if (options.headless) {
        engine_.log().write("audio: headless run, the game runs silent");
        return;
    }
    std::string error;
    device_ = Device::open(options.deviceName, error);
    if (!device_) engine_.log().write("audio: no audio device (" + error + "), the game runs silent");
}

Audio::~Audio() = default;

bool Audio::silent() const { return device_ == nullptr; }

// A clip replaces the one of the same name, and the name leaves missing_, so a lookup that failed
// before now succeeds. References already resolved keep the clip they hold.
void Audio::addClip(ClipHandle clip) {
    if (!clip) return;
    std::erase_if(library_, [&](const ClipHandle& c) { return c->name() == clip->name(); });
    std::erase(missing_, clip->name());
    // With no device nothing will sound the samples, so they are left unmade until something asks
    // for them.
    if (!clip->ready() && device_) makeLater(clip);
    library_.push_back(std::move(clip));
}

void Audio::makeLater(const ClipHandle& clip) {
    // Compares handles, not names, so one clip never gets two threads while a new clip under an
    // old name still gets its own.
    if (std::find(making_.begin(), making_.end(), clip) != making_.end()) return;
    making_.push_back(clip);
    try {
        // The lambda holds its own handle, keeping the clip alive while the thread works. The
        // once-flag inside samples() makes a simultaneous caller wait rather than make the samples
        // twice.
        makers_.emplace_back([clip] { (void)clip->samples(); });
    } catch (const std::system_error& e) {
        engine_.log().write("audio: clip '" + clip->name() + "' made on the main thread (no thread for it: " + e.what() + ")");
        (void)clip->samples();
    }
}

// Looks in the library, then among names known to fail, then on disk. A failure is logged once and
// remembered, so a source asking repeatedly does not reopen the file each time.
ClipHandle Audio::clip(std::string_view name) {
    for (const ClipHandle& c : library_)
        if (c->name() == name) return c;
    if (std::find(missing_.begin(), missing_.end(), name) != missing_.end()) return nullptr;
    std::filesystem::path file = engine_.options().assetDir / "sounds" / (std::string(name) + ".wav");
    auto loaded = safeName(name) ? AudioClip::fromWavFile(file) : Result<ClipHandle>(fail("bad sound name"));
    if (!loaded) {
        engine_.log().write("audio: no clip '" + std::string(name) + "': " + loaded.error());
        missing_.emplace_back(name);
        return nullptr;
    }
    library_.push_back(*loaded);
    return *loaded;
}

// A clip still being made gets no voice yet (its source asks again each frame): a frame never
// waits for samples.
int Audio::startVoice(const ClipHandle& clip, bool loop, float offset) {
    if (!device_ || !clip) return -1;
    if (clip->ready()) return device_->start(clip, loop, offset);
    makeLater(clip);  // a clip played without passing through the library
    return -1;
}

void Audio::updateVoice(int voice, const VoiceSettings& settings) {
    if (!device_) return;
    // Scales a copy, since the caller's settings are const: gain 0.8 at master volume 0.5 reaches
    // the device as 0.4. Sources push their settings each frame, so a new master volume reaches
    // sounding voices with the next push.
    VoiceSettings scaled = settings;
    scaled.gain *= masterVolume_;
    device_->update(voice, scaled);
}

void Audio::setMasterVolume(float volume) { masterVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void Audio::stopVoice(int voice) {
    if (device_) device_->stop(voice);
}

int Audio::voicesInUse() const { return device_ ? device_->busyCount() : 0; }

AudioListener* Audio::activeListener() const {
    for (AudioListener* l : engine_.world().findComponents<AudioListener>())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

void Audio::render() {
    if (!device_) return;
    // With no active listener the device is not told anything and keeps the last position it was
    // given.
    if (AudioListener* l = activeListener()) {
        Transform& t = l->transform();
        device_->listen(t.position(), t.forward(), t.up());
    }
}

// Calling this again returns the system already installed, and the headless argument is then
// ignored.
Audio& installAudio(Engine& engine, bool headless) {
    if (Audio* existing = engine.findSystem<Audio>()) return *existing;
    AudioOptions options;
    options.headless = headless;
    return static_cast<Audio&>(engine.addSystem(std::make_unique<Audio>(engine, options)));
}

}  // namespace platform
