#include "platform/render/screen_frame.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/render/ui_atlas.h"
#include "platform/render/texture.h"
#include "platform/ui/font.h"

namespace platform {

namespace {

// The batch the next triangles join: the last one when texture and clip match.
ScreenBatch& batchFor(ScreenFrame& frame, const Texture* texture, const Rect& clip) {
    if (frame.batches.empty() || frame.batches.back().texture != texture || !(frame.batches.back().clip == clip))
        frame.batches.push_back({texture, clip, static_cast<std::uint32_t>(frame.indices.size()), 0});
    return frame.batches.back();
}

void addQuad(ScreenFrame& frame, ScreenBatch& batch, const Rect& r, const Rect& uv, Color color) {
    auto base = static_cast<std::uint32_t>(frame.vertices.size());
    frame.vertices.push_back({{r.x, r.y}, {uv.x, uv.y}, color});
    frame.vertices.push_back({{r.right(), r.y}, {uv.right(), uv.y}, color});
    frame.vertices.push_back({{r.right(), r.bottom()}, {uv.right(), uv.bottom()}, color});
    frame.vertices.push_back({{r.x, r.bottom()}, {uv.x, uv.bottom()}, color});
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) frame.indices.push_back(base + k);
    batch.indexCount += 6;
}

constexpr float kTexel = 1.0f / UiAtlas::kSize;

// Whether a quad's texture coordinates stay inside its image, so a copy of the image can stand in.
bool withinImage(const Rect& uv) { return uv.x >= 0 && uv.y >= 0 && uv.right() <= 1 && uv.bottom() <= 1; }

// A quad drawn from the atlas where it can be (plain colour, small images shown once over),
// so runs of sprites and text share one batch; from its own texture otherwise.
void addScreenQuad(ScreenFrame& frame, const DrawCommand& c, const Rect& screen, UiAtlas& atlas, const TextureLookup& lookup) {
    const Texture* t = c.texture.empty() ? nullptr : lookup(c.texture);
    if (!t) {
        Vec2 w = atlas.whiteUv();
        addQuad(frame, batchFor(frame, &atlas.texture(), screen), c.rect, {w.x, w.y, 0, 0}, c.color);
        return;
    }
    std::optional<Rect> cell = withinImage(c.uv) ? atlas.image(*t) : std::nullopt;
    if (!cell) {
        addQuad(frame, batchFor(frame, t, screen), c.rect, c.uv, c.color);
        return;
    }
    Rect uv{(cell->x + c.uv.x * cell->width) * kTexel, (cell->y + c.uv.y * cell->height) * kTexel,
            c.uv.width * cell->width * kTexel, c.uv.height * cell->height * kTexel};
    addQuad(frame, batchFor(frame, &atlas.texture(), screen), c.rect, uv, c.color);
}

// Pen positions are snapped to whole pixels: glyphs are drawn 1:1 from the atlas.
void addText(ScreenFrame& frame, const DrawCommand& c, const Rect& screen, const Font& font, UiAtlas& glyphs) {
    ScreenBatch* batch = nullptr;
    float baseline = std::round(c.baseline);
    for (const GlyphPlace& place : font.layoutLine(c.text, c.fontSize)) {
        const UiAtlas::Glyph* g = glyphs.glyph(font, c.fontSize, place.face, place.glyph);
        if (!g || g->bitmap.width <= 0) continue;
        if (!batch) batch = &batchFor(frame, &glyphs.texture(), screen);
        Rect r{std::round(c.rect.x + place.x) + g->offset.x, std::round(baseline - place.y) + g->offset.y, g->bitmap.width,
               g->bitmap.height};
        Rect uv{g->bitmap.x * kTexel, g->bitmap.y * kTexel, g->bitmap.width * kTexel, g->bitmap.height * kTexel};
        addQuad(frame, *batch, r, uv, c.color);
    }
}

void addMesh(ScreenFrame& frame, const DrawList& list, const DrawCommand& c, const Texture* texture) {
    ScreenBatch& batch = batchFor(frame, texture, c.rect);
    auto base = static_cast<std::uint32_t>(frame.vertices.size());
    auto end = std::min<std::size_t>(list.indices.size(), std::size_t{c.firstIndex} + c.indexCount);
    // ImGui meshes index a shared vertex pool: copy the vertices the command uses once each.
    std::uint32_t lo = UINT32_MAX, hi = 0;
    for (std::size_t i = c.firstIndex; i < end; ++i) lo = std::min(lo, list.indices[i]), hi = std::max(hi, list.indices[i]);
    if (lo > hi || hi >= list.vertices.size()) return;
    frame.vertices.insert(frame.vertices.end(), list.vertices.begin() + lo, list.vertices.begin() + hi + 1);
    for (std::size_t i = c.firstIndex; i < end; ++i) frame.indices.push_back(base + list.indices[i] - lo);
    batch.indexCount += static_cast<std::uint32_t>(end - c.firstIndex);
}

// Room for the most a layer can add (a text run is at most one glyph per byte), so a frame
// grows its buffers once rather than vertex by vertex.
void reserveFor(ScreenFrame& frame, const DrawList& list) {
    std::size_t quads = 0, meshIndices = 0;
    for (const DrawCommand& c : list.commands) {
        if (c.kind == DrawCommand::Kind::Quad) quads += 1;
        else if (c.kind == DrawCommand::Kind::Text) quads += c.text.size();
        else meshIndices += c.indexCount;
    }
    frame.vertices.reserve(frame.vertices.size() + quads * 4 + meshIndices);
    frame.indices.reserve(frame.indices.size() + quads * 6 + meshIndices);
}

}  // namespace

void appendScreenLayer(ScreenFrame& frame, const ScreenLayer& layer, UiAtlas& glyphs, const TextureLookup& lookup) {
    if (!layer.list) return;
    reserveFor(frame, *layer.list);
    const Rect screen{0, 0, static_cast<float>(frame.width), static_cast<float>(frame.height)};
    for (const DrawCommand& c : layer.list->commands) {
        switch (c.kind) {
        case DrawCommand::Kind::Quad:
            addScreenQuad(frame, c, screen, glyphs, lookup);
            break;
        case DrawCommand::Kind::Text:
            if (layer.font && !c.text.empty()) addText(frame, c, screen, *layer.font, glyphs);
            break;
        case DrawCommand::Kind::Mesh:
            addMesh(frame, *layer.list, c, lookup(c.texture.empty() ? kGuiFontTexture : c.texture));
            break;
        }
    }
}

}  // namespace platform
