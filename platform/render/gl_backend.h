// The GPU backend: draws FrameData with OpenGL 3.3 core (GLSL 330; the same shader bodies
// compile as GLSL ES 3.0 for phones). Needs a current GL context (the window makes one).
#pragma once
#include <memory>

#include "platform/core/result.h"
#include "platform/render/frame.h"

namespace platform {

// Compiles the shaders and makes the shared buffers in the current context.
Result<std::unique_ptr<RenderBackend>> makeGlBackend();

}  // namespace platform
