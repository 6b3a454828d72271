// HowTo: the help overlay of desktop play — the controls in a text box, the back key to the
// first scene, and the F key stepping through the cinematic camera's presets.
#pragma once
#include <string>

#include "platform/core/core.h"

class HowTo : public platform::Component {
public:
    static void describe(platform::TypeBuilder<HowTo>&) {}
    void onGui() override;

    // The preset choice shown at the end of the help text.
    const std::string& presetName() const { return presetname; }
    // The whole help text as the overlay shows it.
    std::string helpText() const;

private:
    void stepPreset();
    std::string presetname = "Random Presets";
};
