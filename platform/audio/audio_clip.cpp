// Clips and the WAV files they come from.
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/audio/audio.h"

namespace platform {
namespace {

// Turns RIFF/WAVE bytes into 16-bit samples and back, and holds clips whose samples are either
// given at construction or made on first use. Loading runs from fromWavFile to fromWav, which
// walks the chunks and lets checkFormat accept the header before convert touches the data. Numbers
// are put together byte by byte, so the host's byte order doesn't matter. A clip reference read
// from scene data carries just a name until resolve asks the Audio system for the clip.
std::uint32_t le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// The member order matters: fromWav fills this by position, with the rate last although the file
// stores it before the bit depth.
struct Format {
    std::uint16_t code = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
};

constexpr std::uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

// Needs a format that passed checkFormat, since a depth below 8 bits would make the width zero and
// divide by it. Channels play no part here: stereo samples stay interleaved.
std::vector<std::int16_t> convert(const Format& f, const std::uint8_t* data, std::size_t bytes) {
    std::vector<std::int16_t> out;
    std::size_t width = f.bits / 8;
    out.reserve(bytes / width);
    // A partial sample at the end is dropped: 5 bytes of 16-bit data give 2 samples.
    for (std::size_t i = 0; i + width <= bytes; i += width) {
        // 8-bit WAV samples are unsigned with silence at 128, so 128 becomes 0, 255 becomes 32512
        // and 0 becomes -32768.
        if (f.bits == 8) out.push_back(static_cast<std::int16_t>((data[i] - 128) << 8));
        else if (f.bits == 16) out.push_back(static_cast<std::int16_t>(le16(data + i)));
        else {
            std::uint32_t raw = le32(data + i);
            float v;
            std::memcpy(&v, &raw, 4);
            out.push_back(static_cast<std::int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767));
        }
    }
    return out;
}

// Code and depth are accepted as pairs, so 24-bit PCM and 16-bit float are both refused. A bare
// extensible code fails here too.
Status checkFormat(const Format& f) {
    std::uint16_t code = f.code;
    bool pcm = code == kPcm && (f.bits == 8 || f.bits == 16);
    bool flt = code == kFloat && f.bits == 32;
    if (!pcm && !flt) return fail("unsupported sample format " + std::to_string(code) + " at " + std::to_string(f.bits) + " bits");
    if (f.channels != 1 && f.channels != 2) return fail(std::to_string(f.channels) + " channels (1 or 2 supported)");
    if (f.rate == 0) return fail("sample rate 0");
    return {};
}

}  // namespace

// frames_ is counted from the parameter, so it has to be initialized before samples_ takes the
// vector's contents. Any channel count but 2 becomes mono, and an odd stereo tail is not counted:
// 7 values make 3 frames.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(std::max(sampleRate, 1)), channels_(channels == 2 ? 2 : 1),
      frames_(samples.size() / static_cast<std::size_t>(channels_)), samples_(std::move(samples)) {
    // Uses up the once-flag, so samples() can never run a maker over the samples given here.
    std::call_once(made_, [] {});
    ready_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::size_t frames, Maker make)
    : name_(std::move(name)), sampleRate_(std::max(sampleRate, 1)), channels_(channels == 2 ? 2 : 1), frames_(frames),
      make_(std::move(make)) {}

// The first caller runs the maker, and others arriving meanwhile block until it is done. If the
// maker throws, the flag stays unused and the next call tries again.
const std::vector<std::int16_t>& AudioClip::samples() const {
    if (ready()) return samples_;
    std::call_once(made_, [this] {
        std::vector<std::int16_t> made = make_ ? make_() : std::vector<std::int16_t>{};
        // Pads with silence or cuts, so the samples always agree with the promised frame count:
        // 100 stereo frames are 200 values.
        made.resize(frames_ * static_cast<std::size_t>(channels_), 0);
        samples_ = std::move(made);
        make_ = nullptr;
        // Stored last, so no thread sees the clip as ready while samples_ is still being filled.
        ready_.store(true, std::memory_order_release);
    });
    return samples_;
}

Result<ClipHandle> AudioClip::fromWav(std::string name, std::span<const std::uint8_t> bytes) {
    auto bad = [&](const std::string& why) -> Error { return fail("wav '" + name + "': " + why); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return bad("not a RIFF/WAVE file");
    std::optional<Format> format;
    // A chunk header takes 8 bytes; a shorter remainder ends the walk.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint8_t* chunk = bytes.data() + at;
        std::size_t size = le32(chunk + 4), body = at + 8;
        // The loop condition keeps body within the buffer, so this subtraction cannot wrap,
        // whatever size the chunk claims.
        if (size > bytes.size() - body) return bad("chunk at byte " + std::to_string(at) + " runs past the end");
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            Format f{le16(chunk + 8), le16(chunk + 10), le16(chunk + 22), le32(chunk + 12)};
            // Extensible headers carry the real format code in their sub-format.
            if (f.code == kExtensible && size >= 26) f.code = le16(chunk + 32);
            if (Status s = checkFormat(f); !s) return bad(s.error());
            format = f;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format) return bad("data before the fmt chunk");
            return std::make_shared<const AudioClip>(name, static_cast<int>(format->rate), format->channels,
                                                     convert(*format, chunk + 8, size));
        }
        // A 5-byte chunk at 12 has its body at 20 and the next chunk at 26.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return bad(format ? "no data chunk" : "no fmt chunk");
}

Result<ClipHandle> AudioClip::fromWavFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot open sound file " + file.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return fromWav(file.stem().string(), bytes);
}

// Writes 16-bit PCM whatever the clip was loaded from, and may run the maker through samples().
// The 36 counts the header bytes after the RIFF size field: 100 stereo frames give 400 data bytes,
// a RIFF size of 436 and 444 bytes in all.
std::vector<std::uint8_t> AudioClip::toWav() const {
    std::vector<std::uint8_t> out;
    const std::vector<std::int16_t>& pcm = samples();
    auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, kPcm);
    put16(out, static_cast<std::uint16_t>(channels_));
    put32(out, static_cast<std::uint32_t>(sampleRate_));
    put32(out, static_cast<std::uint32_t>(sampleRate_ * channels_ * 2));
    put16(out, static_cast<std::uint16_t>(channels_ * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : pcm) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

Status FieldCodec<AudioClipRef>::read(const DataNode& n, AudioClipRef& out, LoadContext&) {
    if (n.isNull()) {
        out = {};
        return {};
    }
    if (!n.isString()) return typeMismatch(typeName(), n);
    // Clears any clip held from before, or resolve would return it instead of looking up the new
    // name.
    out = {};
    out.name = n.asString();
    return {};
}

// name is declared before clip, so it is read from c before c is moved away.
AudioClipRef::AudioClipRef(ClipHandle c) : name(c ? c->name() : ""), clip(std::move(c)) {}

// Only a found clip is kept; after a failed lookup the next call asks the Audio system again.
ClipHandle AudioClipRef::resolve(Engine& engine) {
    if (clip || name.empty()) return clip;
    if (Audio* audio = engine.findSystem<Audio>()) clip = audio->clip(name);
    return clip;
}

}  // namespace platform
