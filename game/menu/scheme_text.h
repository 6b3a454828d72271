// SchemeText: a label whose words follow how the player is playing. A hint that says "tap"
// to a mouse player or "click" to a thumb on a phone tells neither what to do, so the label
// takes the text of the UI's control scheme each frame (touch, mouse and keyboard, pad).
#pragma once
#include <string>

#include "platform/core/core.h"
#include "platform/ui/widgets.h"

class SchemeText : public platform::Component {
public:
    std::string mouse;       // for a mouse and keyboard
    std::string touch;       // for fingers on the screen
    std::string controller;  // for a gamepad

    static void describe(platform::TypeBuilder<SchemeText>& t);
    void onStart() override { show(); }
    void onFrame() override { show(); }
    // The text for `scheme`.
    const std::string& textFor(platform::ControlScheme scheme) const;

private:
    // Writes the scheme's text into the Label on this object (the label keeps its look when equal).
    void show();
};
