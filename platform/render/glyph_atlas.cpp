/*
 * Looks glyphs up by font, whole pixel size and code point, and rasterises a missing one into the
 * next free spot of a shared texture. A request finds or opens the font's face, then returns the
 * cached entry or goes through draw, place and blit. Running out of room sets a flag that turns
 * later misses into null while cached glyphs keep working; the next beginFrame() then wipes pixels
 * and entries together. Returned pointers stay valid until that wipe, so don't hold them across
 * beginFrame().
 */
#include "platform/render/glyph_atlas.h"

#include <stb_truetype.h>

#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/render/texture.h"
#include "platform/ui/font.h"

namespace platform {

namespace {
constexpr int kPadding = 1;  // keeps linear sampling of one glyph from bleeding into the next

std::uint64_t keyOf(int pixels, char32_t codepoint) { return (static_cast<std::uint64_t>(pixels) << 32) | codepoint; }
}  // namespace

struct GlyphAtlas::Impl {
    struct Face {
        stbtt_fontinfo info{};
        bool ok = false;
        std::unordered_map<std::uint64_t, Glyph> glyphs;
    };
    Texture texture{kSize, kSize, Color{1, 1, 1, 0}, "ui:glyph-atlas"};
    std::unordered_map<const Font*, Face> faces;
    int penX = 0, penY = 0, shelf = 0;  // shelf packing: rows of glyphs, left to right
    bool full = false;
    std::size_t count = 0;
    std::vector<unsigned char> scratch;

    // Faces are keyed by the font's address and stb_truetype keeps a pointer into its bytes, so a
    // font must outlive its use here. One that fails to parse is remembered with ok false and not
    // parsed again.
    Face& face(const Font& font) {
        auto [it, made] = faces.try_emplace(&font);
        if (made) {
            const auto& bytes = font.data();
            int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
            it->second.ok = offset >= 0 && stbtt_InitFont(&it->second.info, bytes.data(), offset);
        }
        return it->second;
    }

    // A free w x h spot, or false when the atlas is full.
    bool place(int w, int h, int& x, int& y) {
        // In an empty atlas a 10x12 glyph lands at (1, 1) and moves penX to 11, so the next starts
        // at 12 and column 11 stays blank. A new row starts below the tallest glyph of the current
        // one.
        if (penX + w + kPadding > kSize) penX = 0, penY += shelf + kPadding, shelf = 0;
        if (w + kPadding > kSize || penY + h + kPadding > kSize) return false;
        x = penX + kPadding, y = penY + kPadding;
        penX += w + kPadding;
        shelf = std::max(shelf, h);
        return true;
    }

    void blit(int x, int y, int w, int h) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                texture.setPixel(x + i, y + j, {1, 1, 1, scratch[static_cast<std::size_t>(j) * w + i] / 255.0f});
    }

    const Glyph* draw(Face& f, int pixels, char32_t cp) {
        float scale = stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(pixels));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&f.info, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        Glyph g{{0, 0, 0, 0}, {static_cast<float>(x0), static_cast<float>(y0)}};
        // A blank takes no room but is still stored below, so later requests for it are plain
        // lookups.
        if (w > 0 && h > 0) {
            int x = 0, y = 0;
            if (!place(w, h, x, y)) {
                full = true;
                return nullptr;
            }
            scratch.assign(static_cast<std::size_t>(w) * h, 0);
            stbtt_MakeCodepointBitmap(&f.info, scratch.data(), w, h, w, scale, scale, static_cast<int>(cp));
            blit(x, y, w, h);
            g.bitmap = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
        }
        ++count;
        return &f.glyphs.emplace(keyOf(pixels, cp), g).first->second;
    }
};

GlyphAtlas::GlyphAtlas() : impl_(std::make_unique<Impl>()) { impl_->texture.smooth = false; }
GlyphAtlas::~GlyphAtlas() = default;

const GlyphAtlas::Glyph* GlyphAtlas::glyph(const Font& font, float pixelHeight, char32_t codepoint) {
    Impl::Face& f = impl_->face(font);
    if (!f.ok) return nullptr;
    int pixels = std::max(1, static_cast<int>(std::lround(pixelHeight)));
    auto it = f.glyphs.find(keyOf(pixels, codepoint));
    if (it != f.glyphs.end()) return &it->second;
    if (impl_->full) return nullptr;
    return impl_->draw(f, pixels, codepoint);
}

void GlyphAtlas::beginFrame() {
    if (!impl_->full) return;
    // The parsed faces stay. The entries must go together with the pixels, or they would point at
    // cleared areas.
    for (auto& [font, face] : impl_->faces) face.glyphs.clear();
    impl_->texture.fill(Color{1, 1, 1, 0});
    impl_->penX = impl_->penY = impl_->shelf = 0;
    impl_->full = false;
    impl_->count = 0;
}

const Texture& GlyphAtlas::texture() const { return impl_->texture; }
std::size_t GlyphAtlas::size() const { return impl_->count; }

}  // namespace platform
