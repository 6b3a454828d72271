// Where the window probe's sample overlay draws and what its turn run shows, for the probe
// and the tests that check them.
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

// The colour of the box the "turn" run brings into view.
inline constexpr platform::Color kTurnColor{1, 0.5f, 0, 1};

}  // namespace probe_overlay
