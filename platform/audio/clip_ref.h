// A sound clip as scene data and game fields name it, apart from the rest of platform/audio so
// that a component holding clips (the hunt controller's end sounds) needs no more than this.
#pragma once
#include <memory>
#include <string>

#include "platform/core/field_codec.h"

namespace platform {

class AudioClip;
class Engine;
using ClipHandle = std::shared_ptr<const AudioClip>;

// A clip named in scene data ("gunshot"); found in the Audio system's library, or loaded from
// assets/sounds/<name>.wav, the first time it is played.
struct AudioClipRef {
    std::string name;
    ClipHandle clip;
    AudioClipRef() = default;
    // A clip made in code, named by its own name.
    AudioClipRef(ClipHandle c);
    bool empty() const { return name.empty() && !clip; }
    // The clip, looked up once; null when there is none by that name.
    ClipHandle resolve(Engine& engine);
};

template <>
struct FieldCodec<AudioClipRef> {
    static std::string typeName() { return "audio clip name"; }
    static Status read(const DataNode& n, AudioClipRef& out, LoadContext&);
};

}  // namespace platform
