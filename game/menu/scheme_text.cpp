/*
 * Both engine hooks end in show(), which looks up the Label and the UI system afresh on each call,
 * so nothing is cached between frames and either one may be absent.
 */
#include "game/menu/scheme_text.h"

#include "platform/ui/ui_system.h"

void SchemeText::describe(platform::TypeBuilder<SchemeText>& t) {
    t.field("mouse", &SchemeText::mouse).field("touch", &SchemeText::touch).field("controller", &SchemeText::controller);
}

const std::string& SchemeText::textFor(platform::ControlScheme scheme) const {
    switch (scheme) {
        case platform::ControlScheme::Touch: return touch;
        case platform::ControlScheme::Controller: return controller;
        // Leaves the switch for the final return, so a value outside the three cases also gets the
        // mouse text.
        case platform::ControlScheme::Mouse: break;
    }
    return mouse;
}

void SchemeText::show() {
    auto* label = gameObject().getComponent<platform::Label>();
    if (!label) return;
    auto* ui = engine().findSystem<platform::UiSystem>();
    const std::string& text = textFor(ui ? ui->controlScheme() : platform::ControlScheme::Mouse);
    if (label->text != text) label->text = text;
}
