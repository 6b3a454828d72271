// platform/ui — the retained-mode UI toolkit.
// Owns: UI roots with their virtual resolution and anchors, widget layout and depth order,
// the widgets (label, sprite, texture, slider / progress bar, scroll bar, hit area), pointer
// hit testing and the pointer, selection and drag events sent to widget objects as named
// messages, controller navigation (kept inside a shown dialog, Modal) and the ring around the
// focused widget, the control
// scheme, TrueType text measuring, and the per-frame draw list of quads and text runs (layout
// and draw list kept until something they depend on changes; widgets off the screen left out).
// Uses: platform/core (scene objects, components, messages, EngineSystem), platform/codec (UTF-8
// decoding of the text measured), stb_truetype and the DejaVu Sans font file (inside font.cpp only).
// Never touches: the window, GPU or input devices (platform/uibridge calls the pointer and
// navigation functions from the input system and hands drawList() to the renderer), nor any
// game rule.
#pragma once
#include "platform/ui/draw_list.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
