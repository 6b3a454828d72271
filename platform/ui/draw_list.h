// What the UI and the GUI overlay hand the renderer each frame: a flat, ordered list of
// draw commands in screen pixels (origin top-left, y down), drawn first to last.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

// An axis-aligned rectangle: left, top, width, height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr float right() const { return x + width; }
    constexpr float bottom() const { return y + height; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges left and top are inside, right and bottom are not, so touching widgets never share a point.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
};

struct DrawVertex {
    Vec2 position;  // screen pixels
    Vec2 uv;
    Color color;
};

struct DrawCommand {
    enum class Kind { Quad, Text, Mesh };
    Kind kind = Kind::Quad;
    // Quad: the area covered. Text: the line's box (left, top, measured width, line height).
    // Mesh: the clip rectangle.
    Rect rect;
    Color color;           // Quad and Text; a Mesh carries colours per vertex
    std::string texture;   // texture name; empty draws plain colour (Mesh: the GUI font atlas)
    Rect uv{0, 0, 1, 1};   // Quad: the part of the texture stretched over rect
    std::string text;      // Text: one line of UTF-8
    float fontSize = 0;    // Text: pixel height of the font
    float baseline = 0;    // Text: screen y of the baseline
    std::uint32_t firstIndex = 0, indexCount = 0;  // Mesh: triangles in DrawList::indices
};

// One frame's commands; mesh vertices and indices are pooled so a frame allocates little.
struct DrawList {
    std::vector<DrawCommand> commands;
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;  // into vertices

    void clear() {
        commands.clear();
        vertices.clear();
        indices.clear();
    }
    // Adds a plain or textured quad.
    DrawCommand& quad(Rect rect, Color color, std::string texture = {}, Rect uv = {0, 0, 1, 1});
};

// Name under which the GUI overlay's font atlas is known to the renderer.
inline constexpr const char* kGuiFontTexture = "gui:font-atlas";

}  // namespace platform
