// Where the window probe's sample overlay draws, for the probe and the tests that check it.
#pragma once
#include "platform/core/math.h"
#include "platform/ui/draw_list.h"

namespace probe_overlay {

// A texture made in code, registered under this name and stretched over kMark.
inline constexpr const char* kMarkTexture = "probe/mark";
inline constexpr platform::Color kMarkColor{1, 0, 1, 1};
inline constexpr platform::Rect kMark{1100, 300, 50, 50};
// A white label too long for its box: wrapped, and clipped to the box.
inline constexpr platform::Rect kLabel{1100, 360, 60, 20};

}  // namespace probe_overlay
