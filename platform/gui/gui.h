// platform/gui — the immediate-mode GUI overlay that components draw from onGui.
// Owns: the overlay pass, its textures (whole, or on some of their triangles where wide parts
// are clear), labels, buttons and text areas at pixel rectangles, the GUI colour, the overlay's
// pointer input and its draw list.
// Uses: platform/core (EngineSystem, clocks), platform/ui's draw list and font path, and
// Dear ImGui (inside gui_overlay.cpp only), which runs without any GPU.
// Never touches: the window or GPU (the renderer reads drawList() and fontAtlas()), the
// retained UI's widgets, nor any game rule.
#pragma once
#include "platform/gui/gui_overlay.h"
