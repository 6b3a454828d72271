// A TrueType font for measuring and placing UTF-8 text at any pixel height.
#pragma once
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace platform {

// The game's text face: DejaVu Sans from fonts-dejavu-core.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One glyph of a laid-out line: its code point and its left edge from the line's start.
struct GlyphPlace {
    char32_t codepoint;
    float x;
    float advance;
};

class Font {
public:
    ~Font();
    // Reads and parses a .ttf file; says which file and what was wrong with it.
    static Result<std::unique_ptr<Font>> load(const std::filesystem::path& file);

    // Width in pixels of the widest line ('\n' separates lines) at `pixelHeight`.
    float measure(std::string_view utf8, float pixelHeight) const;
    // Glyph positions of one line (no line breaks inside), kerning applied.
    std::vector<GlyphPlace> layoutLine(std::string_view utf8, float pixelHeight) const;
    // Distance from the top of a line box to the baseline.
    float ascent(float pixelHeight) const;
    // Height of a line box (ascent + descent + line gap).
    float lineHeight(float pixelHeight) const;
    // The raw file bytes (for a renderer that rasterises glyphs itself).
    const std::vector<unsigned char>& data() const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
