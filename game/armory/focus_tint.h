// FocusTint: shows a frame object round a control while the control is highlighted (hovered,
// or selected by keyboard or gamepad), so the player always sees which control Enter / A
// will press. It writes only the frame's shown state, never the control's own look.
#pragma once
#include "platform/core/core.h"

class FocusTint : public platform::Component {
public:
    platform::ObjectRef frame;  // shown while this object is highlighted

    static void describe(platform::TypeBuilder<FocusTint>& t);
    void onFrame() override;
};
