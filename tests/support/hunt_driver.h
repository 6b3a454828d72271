// Driving a hunt as a player does, for tests: the rig turned onto a point and a finger's tap on
// a HUD widget, both through what the game itself reads.
#pragma once
#include <string>

#include "platform/core/core.h"

namespace testing_support {

// Turns the rig at `rigPath` so the shot's line (it leaves from the lower-left corner of the
// camera's near plane at `cameraPath`, along the camera) meets `point`. Fails the test when
// either is missing.
void aimRigAt(platform::Engine& engine, const std::string& rigPath, const std::string& cameraPath, platform::Vec3 point);

// A finger (id 7) taps the middle of the widget at `path` under "Canvas": down on one frame,
// up on the next. Fails the test when there is no such widget.
void tapWidget(platform::Engine& engine, const std::string& path);

}  // namespace testing_support
