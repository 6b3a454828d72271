#include "game/menu/click_sound.h"

void ClickSound::describe(platform::TypeBuilder<ClickSound>& t) {
    t.field("source", &ClickSound::source).field("clip", &ClickSound::clip);
    t.message("OnClick", &ClickSound::OnClick);
}

// The UI sends the click only to a shown widget; the button's own message, sent beside this one,
// may hide it (a dialog's CLOSE), so being shown is not asked again here.
void ClickSound::OnClick() {
    if (enabled() && source) source->playOneShot(clip);
}
