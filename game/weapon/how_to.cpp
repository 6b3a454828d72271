/*
 * Draws the help text each GUI pass and polls two keys, Escape to load scene 0 and F to move the
 * camera in the world to its next preset. The name stored on that step appears in the text of the
 * next pass.
 */
#include "game/weapon/how_to.h"

#include "game/weapon/as_action_camera.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"

namespace {

constexpr const char* kControls =
    "\n  How to play\n\n   - Shoot :Left Mouse\n   - Zoom :Right Mouse\n   - Zoom Scale:Scroll Mouse\n"
    "   - Keep Breath :Hold Left Shift\n   - Change Bullet Action :F \n     ";

}  // namespace

std::string HowTo::helpText() const { return kControls + presetname; }

void HowTo::onGui() {
    if (auto* gui = engine().findSystem<platform::GuiOverlay>()) gui->textArea({20, 20, 300, 150}, helpText());
    auto* input = engine().findSystem<platform::Input>();
    if (!input) return;
    if (input->keyDown(platform::Key::Escape)) engine().loadScene(0);
    if (input->keyDown(platform::Key::F)) stepPreset();
}

void HowTo::stepPreset() {
    auto* camera = engine().world().findComponent<AS_ActionCamera>();
    if (!camera) return;
    // With three presets the index goes 0, 1, 2; the next step makes 3, past the end, so it
    // becomes -1 and the name reads as random.
    camera->PresetIndex += 1;
    presetname = "Preset " + std::to_string(camera->PresetIndex);
    if (camera->PresetIndex >= static_cast<int>(camera->ActionPresets.size())) {
        camera->PresetIndex = -1;
        presetname = "Random Presets";
    }
}
