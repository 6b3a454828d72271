/*
 * Moves the player between scenes. The logo timer and the back key are polled in onFrame and a
 * click arrives as the OnClick message; all three end in goToScene, which checks the name against
 * the build order before loading and otherwise falls back to the main menu.
 */
#include "game/menu/scene_flow.h"

#include <algorithm>

#include "platform/input/input.h"

namespace menu_flow {

void goToScene(platform::Engine& engine, const std::string& scene, const std::string& who) {
    const auto& build = engine.buildOrder();
    if (!scene.empty() && std::find(build.begin(), build.end(), scene) != build.end()) {
        engine.loadScene(scene);
        return;
    }
    // On the main menu a bad name only writes the log line; the menu is not loaded again over
    // itself.
    bool onMain = engine.activeSceneName() == kMainScene;
    std::string what = scene.empty() ? "no scene to go to" : "scene '" + scene + "' is not in the build";
    engine.log().write(who + ": " + what + "; " + (onMain ? "staying on the main menu" : "back to the main menu"));
    if (!onMain) engine.loadScene(kMainScene);
}

bool backPressed(platform::Engine& engine) {
    // With no input system the back key counts as not pressed.
    const auto* input = engine.findSystem<platform::Input>();
    return input && (input->backPressed() || input->gamepadButtonDown(platform::GamepadButton::East));
}

}  // namespace menu_flow

void Logo_Script::onFrame() {
    time_stream_r1 += engine().time().deltaTime;
    if (time_stream_r1 > time_stream) menu_flow::goToScene(engine(), menu_flow::kMainScene, "Logo_Script");
}

void SceneTo::describe(platform::TypeBuilder<SceneTo>& t) {
    t.field("NEXTSCENENAME", &SceneTo::NEXTSCENENAME);
    t.message("OnClick", &SceneTo::OnClick);
}

void SceneTo::OnClick() {
    // A click message that reaches a disabled or inactive widget changes no scene.
    if (isActiveAndEnabled()) menu_flow::goToScene(engine(), NEXTSCENENAME, "SceneTo on " + gameObject().name);
}

void ToBackBtn::onFrame() {
    if (menu_flow::backPressed(engine())) menu_flow::goToScene(engine(), BackScene, "ToBackBtn on " + gameObject().name);
}

void ModeSelect::describe(platform::TypeBuilder<ModeSelect>& t) {
    t.message("HuntingMode", &ModeSelect::HuntingMode).message("SurvivalMode", &ModeSelect::SurvivalMode);
    t.message("AssMode", &ModeSelect::AssMode).message("BtnBack", &ModeSelect::BtnBack);
}
