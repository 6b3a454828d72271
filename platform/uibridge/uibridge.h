// platform/uibridge — joins the retained UI and the GUI overlay to the rest of the frame.
// Owns: turning this frame's input (mouse, fingers, arrow keys and D-pad, Enter and the A
// button, the control scheme) into the UI's and the overlay's pointer and navigation calls;
// keeping one screen size (the renderer's) in Input, the UI and the overlay; and handing the
// UI's and the overlay's draw lists, with the overlay's font atlas, to the renderer once the
// GUI pass has closed.
// Uses: platform/core, platform/input, platform/render, platform/ui, platform/gui, platform/ads
// (the ad card's draw list, laid over everything else).
// Never touches: SDL, GL or ImGui directly, widgets' meaning, nor any game rule.
#pragma once
#include "platform/uibridge/ui_bridge.h"
