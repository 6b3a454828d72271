// Rasterised glyphs for the UI's text runs: each (font, whole pixel size, code point) is drawn
// once with stb_truetype into one shared texture (white, coverage in alpha), so labels set
// every frame cost a lookup, not a rasterisation.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/ui/draw_list.h"

namespace platform {

class Font;
class Texture;

class GlyphAtlas {
public:
    // Side of the atlas texture in pixels: room for thousands of glyphs at menu sizes.
    static constexpr int kSize = 1024;

    GlyphAtlas();
    ~GlyphAtlas();

    // Where a glyph lies in the atlas and where its top-left sits from the pen on the baseline.
    struct Glyph {
        Rect bitmap;  // atlas pixels; zero size for blanks such as the space
        Vec2 offset;  // screen pixels, y down
    };

    // The glyph at `pixelHeight` rounded to whole pixels, drawn on first use; null when the
    // atlas has no room left this frame (it starts over at the next beginFrame).
    const Glyph* glyph(const Font& font, float pixelHeight, char32_t codepoint);
    // Starts a frame's text: an atlas that ran out of room is emptied so this frame's text fits.
    void beginFrame();
    const Texture& texture() const;
    // Glyphs drawn so far (since the last emptying).
    std::size_t size() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
