// The screen layers drawn over the 3D scene each frame — the retained UI, then the GUI
// overlay — turned into one list of pixel-space triangles with their textures and clip
// rectangles, ready for any backend. Built on the CPU (headless too), so its cost shows
// without a GPU.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/draw_list.h"

namespace platform {

class Font;
class UiAtlas;
class Texture;

// One layer to draw: a draw list and the font its text runs are set in (null: no text drawn).
struct ScreenLayer {
    const DrawList* list = nullptr;
    const Font* font = nullptr;
};

// Consecutive triangles sharing one texture and one clip rectangle.
struct ScreenBatch {
    const Texture* texture = nullptr;  // null: plain colour
    Rect clip;                         // screen pixels, origin top-left
    std::uint32_t firstIndex = 0, indexCount = 0;
};

// One frame's screen layers, in the renderer's screen size.
struct ScreenFrame {
    int width = 1, height = 1;
    std::vector<DrawVertex> vertices;     // screen pixels, origin top-left
    std::vector<std::uint32_t> indices;   // triangles, into vertices
    std::vector<ScreenBatch> batches;     // in draw order
    void clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

// Finds a texture by name; null draws plain colour.
using TextureLookup = std::function<const Texture*(const std::string&)>;

// Appends one layer: quads as two triangles, text runs as one quad per glyph from `glyphs`,
// ImGui meshes as they are, clipped to their rectangles. Plain quads and quads of small
// images are drawn from the atlas too, so a UI screen is one batch until a large image, a
// blocky one or a clip rectangle comes between.
void appendScreenLayer(ScreenFrame& frame, const ScreenLayer& layer, UiAtlas& glyphs, const TextureLookup& lookup);

}  // namespace platform
