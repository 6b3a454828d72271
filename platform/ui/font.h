// The UI's text face for one language: a chain of font files (the language's own first, then
// fallbacks for the other scripts the game shows), lines shaped with HarfBuzz and glyphs
// drawn with FreeType, at any pixel height.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace platform {

// The GUI overlay's face: DejaVu Sans from fonts-dejavu-core (the UI's own text finds its
// faces through fontconfig, Font::forLanguage).
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One shaped glyph of a laid-out line: which face of the chain draws it, its glyph index in
// that face, its pen position from the line's start (y up from the baseline) and its advance.
struct GlyphPlace {
    std::uint16_t face;
    std::uint32_t glyph;
    float x;
    float y;
    float advance;
};

// A glyph's coverage as FreeType draws it: one byte a pixel, rows top down, and where its
// top-left lies from the pen on the baseline (screen pixels, y down).
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;
    std::vector<unsigned char> coverage;
};

class Font {
public:
    ~Font();
    // One font file alone (face 0 of it); says which file and what was wrong with it.
    static Result<std::unique_ptr<Font>> load(const std::filesystem::path& file);
    // The chain for a BCP 47 language tag ("en", "ko", "zh-Hans", ...), found through
    // fontconfig: the sans-serif face for the language, then those for Latin, Thai and the
    // CJK ideographs (in the language's own regional forms when it has them), each once.
    static Result<std::unique_ptr<Font>> forLanguage(std::string_view language);

    // Width in pixels of the widest line ('\n' separates lines) at `pixelHeight`.
    float measure(std::string_view utf8, float pixelHeight) const;
    // Shaped glyphs of one line (no line breaks inside): marks placed, kerning applied.
    std::vector<GlyphPlace> layoutLine(std::string_view utf8, float pixelHeight) const;
    // Distance from the top of a line box to the baseline (the chain's first face).
    float ascent(float pixelHeight) const;
    // Height of a line box (ascent + descent + line gap of the first face).
    float lineHeight(float pixelHeight) const;
    // Draws glyph `glyph` of face `face` at `pixels` per em; an empty bitmap for blanks.
    GlyphBitmap rasterise(std::uint16_t face, std::uint32_t glyph, int pixels) const;
    // The files of the chain, first face first (with the face's index inside a collection).
    std::vector<std::string> faceNames() const;
    // Lines shaped and kept so far (see the cache in font.cpp).
    std::size_t shapedLines() const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
