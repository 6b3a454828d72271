// One frame as the renderer hands it to a backend: every draw in the order it must be drawn,
// per camera. Built on the CPU each frame (headless too); a backend only turns it into GPU calls.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/matrix.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace platform {

class Texture;
struct ScreenFrame;

struct DrawItem {
    // First, laid out as a MeshInstance: what an instanced draw takes of the item, in one piece.
    Mat4 model;
    Color color;
    Vec4 lightmapST{1, 1, 0, 0};       // scale xy, offset zw
    const MeshData* mesh = nullptr;
    const Texture* texture = nullptr;  // null: plain colour
    const Texture* lightmap = nullptr; // set: baked light instead of the live lights
    Vec3 centre;                       // world centre, for back-to-front order
    float radius = 0;                  // world radius around centre holding the whole mesh
    bool lit = true;
    bool transparent = false;
};

// What one copy of a mesh in an instanced draw carries of its own.
struct MeshInstance {
    Mat4 model;
    Color color;
    Vec4 lightmapST{1, 1, 0, 0};
};

// Consecutive instances [first, first + count) of one mesh drawn with one look: one draw call.
struct MeshBatch {
    const MeshData* mesh = nullptr;
    const Texture* texture = nullptr;
    const Texture* lightmap = nullptr;
    bool lit = true;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

// Consecutive quads sharing one texture: vertices [first, first + 4 * quads).
struct QuadBatch {
    const Texture* texture = nullptr;
    std::uint32_t first = 0;
    std::uint32_t quads = 0;
};

struct PointLightData {
    Vec3 position;
    Color color;
    float intensity = 1;
    float range = 10;
};

struct Environment {
    Color ambient;
    Vec3 sunDirection{0, -1, 0};  // the way the light travels
    Color sunColor;
    float sunIntensity = 0;       // 0: no sun
    bool fog = false;
    Color fogColor;
    float fogStart = 0, fogEnd = 1;
    Color skyTop, skyHorizon, skyBottom;
    std::vector<PointLightData> pointLights;  // at most kMaxPointLights, nearest first
};

inline constexpr int kMaxPointLights = 4;

struct CameraPass {
    Mat4 view, projection;
    Vec3 position, forward, right, up;
    float tanHalfFov = 0.5f, aspect = 1;
    int viewport[4] = {0, 0, 1, 1};  // x, y (lower-left), width, height in pixels
    int scissor[4] = {0, 0, 1, 1};   // the part of the viewport drawn into, in the same pixels
    bool roundScissor = false;       // only the ellipse inside the scissor rectangle
    bool clearSky = true;
    // Items the camera can see (the rest lie wholly outside its view and are left out).
    std::vector<std::uint32_t> opaque;       // indices into FrameData::items, grouped by look
    std::vector<std::uint32_t> transparent;  // back to front
    std::vector<MeshInstance> instances;     // the opaque items', then the transparent ones', in order
    std::vector<MeshBatch> opaqueBatches;    // one per mesh and look
    std::vector<MeshBatch> transparentBatches;  // runs of one mesh and look, back to front
    std::uint32_t culled = 0;                // items left out as out of view
    std::vector<QuadVertex> quads;           // sprites and particles, in draw order
    std::vector<QuadBatch> batches;
};

struct FrameData {
    int width = 1, height = 1;
    Environment environment;
    std::vector<DrawItem> items;
    std::vector<CameraPass> passes;  // in camera depth order
};

// The draw calls a backend makes for `frame`: per pass the mask of a round scissor, the sky,
// each mesh batch and each quad batch (the GPU backend makes exactly these; headless it is the
// same count).
std::uint32_t drawCallsOf(const FrameData& frame);

// Pixels of one texture sent to the GPU copy: which texture (by serial) and what area of it.
struct TextureUpload {
    std::uint64_t serial = 0;
    PixelRect area;
    constexpr std::size_t bytes() const { return static_cast<std::size_t>(area.width) * area.height * 4; }
};

// Turns frames into pixels. The null backend (headless) draws nothing.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void draw(const FrameData& frame) = 0;
    // Draws the screen layers over the last drawn frame, alpha-blended, each batch clipped.
    virtual void drawScreen(const ScreenFrame& screen) {}
    // The last drawn frame as RGBA8 rows, top row first; empty when there are no pixels.
    virtual std::vector<std::uint8_t> readPixels(int& width, int& height) { width = height = 0; return {}; }
    virtual const char* name() const = 0;
    // Draw calls made for the last frame drawn (scene and screen layers).
    virtual std::uint32_t drawCalls() const { return 0; }
    // Texture pixels sent for the last frame drawn, in the order sent (the null backend keeps
    // the screen layers' textures as a GPU copy would, and sends nothing).
    virtual std::span<const TextureUpload> uploads() const { return {}; }
    // Bytes of the GPU copies this backend holds: textures (with their smaller copies) and
    // vertex and index buffers; 0 where there is no GPU.
    virtual std::size_t gpuBytes() const { return 0; }
};

}  // namespace platform
