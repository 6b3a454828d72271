// The GPU backend: draws FrameData with OpenGL 3.3 core, or OpenGL ES 3.0 on phones (the same
// shader bodies, under the #version line the current context asks for). Needs a current
// context (the window makes one).
#pragma once
#include <memory>

#include "platform/core/result.h"
#include "platform/render/frame.h"

namespace platform {

// Compiles the shaders and makes the shared buffers in the current context.
Result<std::unique_ptr<RenderBackend>> makeGlBackend();

}  // namespace platform
