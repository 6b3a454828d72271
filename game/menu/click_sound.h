// ClickSound: a widget that clicks audibly. On the UI's click on its own object it plays
// `clip` once through `source` (a screen's audio source, so a button needs none of its own).
#pragma once
#include "platform/audio/audio.h"
#include "platform/core/core.h"

class ClickSound : public platform::Component {
public:
    platform::Ref<platform::AudioSource> source;
    platform::AudioClipRef clip;

    static void describe(platform::TypeBuilder<ClickSound>& t);
    // The UI's click on this widget.
    void OnClick();
};
