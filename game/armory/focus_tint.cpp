/*
 * Compares the frame's state with the UI's highlight every frame and writes only on a change;
 * without a UI system the frame is hidden.
 */
#include "game/armory/focus_tint.h"

#include "platform/ui/ui_system.h"

void FocusTint::describe(platform::TypeBuilder<FocusTint>& t) { t.field("frame", &FocusTint::frame); }

void FocusTint::onFrame() {
    if (!frame) return;
    auto* ui = engine().findSystem<platform::UiSystem>();
    bool lit = ui && ui->isHighlighted(gameObject());
    if (frame->activeSelf() != lit) frame->setActive(lit);
}
