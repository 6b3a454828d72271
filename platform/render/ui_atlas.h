// One texture for what the UI draws, so a screen is a few batches rather than one per change
// of texture: the glyphs of its text (each font, whole pixel size and shaped glyph drawn once
// by the font's FreeType faces, white with coverage in alpha), copies of the small images its sprites
// show, and a white cell for plain colour. Every cell is written as an area of the texture, so
// the GPU copy takes only what a frame added.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/ui/draw_list.h"

namespace platform {

class Font;
class Texture;

class UiAtlas {
public:
    // Side of the atlas texture in pixels: room for thousands of glyphs at menu sizes.
    static constexpr int kSize = 1024;
    // Longest side of an image the atlas takes in; larger ones are drawn from their own texture.
    static constexpr int kMaxImageSide = 256;

    UiAtlas();
    ~UiAtlas();

    // Where a glyph lies in the atlas and where its top-left sits from the pen on the baseline.
    struct Glyph {
        Rect bitmap;  // atlas pixels; zero size for blanks such as the space
        Vec2 offset;  // screen pixels, y down
    };

    // Glyph `glyph` of face `face` of `font` (as Font::layoutLine names it) at `pixelHeight`
    // rounded to whole pixels, drawn on first use; null when the atlas has no room left this
    // frame (it starts over at the next beginFrame). The font must outlive the atlas's use of it.
    const Glyph* glyph(const Font& font, float pixelHeight, std::uint16_t face, std::uint32_t glyph);
    // Where a copy of `image` lies (atlas pixels), made on first use and made again when the
    // image changes; nothing for an image the atlas does not take (larger than kMaxImageSide,
    // or sampled blocky) or when the images' half of the atlas has no room for it. Edges are
    // repeated one pixel outwards, so smooth sampling at the image's border stays inside it.
    std::optional<Rect> image(const Texture& image);
    // A texture coordinate whose texel is opaque white: plain colour drawn from the atlas.
    Vec2 whiteUv() const;
    // Starts a frame: an atlas that ran out of room for glyphs is emptied so this frame's text
    // fits; an images' half that refused an image while holding copies no longer drawn is
    // emptied alone.
    void beginFrame();
    const Texture& texture() const;
    // Glyphs drawn so far (since the last emptying).
    std::size_t size() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
