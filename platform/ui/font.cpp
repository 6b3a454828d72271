/*
 * Reads a TrueType file into memory and turns UTF-8 text into glyph positions and widths in
 * pixels. Placing and measuring share one line walk, so a measured width agrees with where the
 * glyphs land. Metrics are cached in font units, so one entry serves every pixel height. Const
 * methods fill those caches, so threads sharing a font need a lock of their own.
 */
#include "platform/ui/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <unordered_map>

#include "platform/codec/utf8.h"

namespace platform {

struct Font::Impl {
    // The font info below points into these bytes, so they must not be resized or freed once it is
    // initialised.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    // Advance widths in font units: looking a glyph up walks the cmap, and labels repeat glyphs.
    mutable std::unordered_map<char32_t, int> advances;

    // A code point the font lacks gets the metrics of glyph 0, and that answer is cached too.
    int advance(char32_t cp) const {
        auto it = advances.find(cp);
        if (it != advances.end()) return it->second;
        int adv = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &adv, &bearing);
        advances.emplace(cp, adv);
        return adv;
    }
    // Kerning of a pair in font units, cached for the same reason: the kern table walk is the
    // dearest part of placing a line, and the UI places its labels every frame.
    mutable std::unordered_map<std::uint64_t, int> kerns;

    int kern(char32_t a, char32_t b) const {
        // The left glyph takes the high 32 bits, so the pair A, V has another key than V, A.
        std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | b;
        auto it = kerns.find(key);
        if (it != kerns.end()) return it->second;
        int k = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b));
        kerns.emplace(key, k);
        return k;
    }
    // Pixels per font unit: with 1000 units to the em, 20 px gives 0.02, so an advance of 500 is
    // 10 px.
    float scale(float px) const { return stbtt_ScaleForMappingEmToPixels(&info, px); }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

Result<std::unique_ptr<Font>> Font::load(const std::filesystem::path& file) {
    // Opening at the end lets tellg give the file's size; the seek back to 0 must come before the
    // read.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return fail("cannot open the font file " + file.string());
    auto impl = std::make_unique<Impl>();
    impl->bytes.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(impl->bytes.data()), static_cast<std::streamsize>(impl->bytes.size())))
        return fail("cannot read the font file " + file.string());
    int offset = stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
    if (impl->bytes.size() < 12 || offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset))
        return fail("the font file " + file.string() + " is not a TrueType font");
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

namespace {
// Walks one line, calling visit(codepoint, x, advance) with kerning applied; returns its width.
template <class Visit>
float walkLine(const std::function<int(char32_t, char32_t)>& kernOf, std::string_view utf8, float scale,
               const std::function<int(char32_t)>& advanceOf, Visit visit) {
    float x = 0;
    char32_t previous = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = codec::utf8::next(utf8, pos);
        if (previous) x += scale * kernOf(previous, cp);
        float adv = scale * advanceOf(cp);
        visit(cp, x, adv);
        x += adv;
        previous = cp;
    }
    return x;
}
}  // namespace

std::vector<GlyphPlace> Font::layoutLine(std::string_view utf8, float pixelHeight) const {
    std::vector<GlyphPlace> out;
    walkLine([this](char32_t a, char32_t b) { return impl_->kern(a, b); }, utf8, impl_->scale(pixelHeight),
             [this](char32_t c) { return impl_->advance(c); },
             [&out](char32_t cp, float x, float adv) { out.push_back({cp, x, adv}); });
    return out;
}

float Font::measure(std::string_view utf8, float pixelHeight) const {
    float s = impl_->scale(pixelHeight), widest = 0;
    auto advanceOf = [this](char32_t c) { return impl_->advance(c); };
    auto kernOf = [this](char32_t a, char32_t b) { return impl_->kern(a, b); };
    while (true) {
        // Without a newline the substr takes all that remains, and that line is the last. Text
        // ending in a newline adds an empty line of width 0.
        std::size_t nl = utf8.find('\n');
        widest = std::max(widest, walkLine(kernOf, utf8.substr(0, nl), s, advanceOf, [](char32_t, float, float) {}));
        if (nl == std::string_view::npos) return widest;
        utf8.remove_prefix(nl + 1);
    }
}

float Font::ascent(float pixelHeight) const { return impl_->scale(pixelHeight) * impl_->ascent; }

float Font::lineHeight(float pixelHeight) const {
    // Descent is negative below the baseline, so subtracting adds it: 800 - (-200) + 100 is 1100
    // units.
    return impl_->scale(pixelHeight) * static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap);
}

// UiAtlas builds its own font info over these bytes, so the font must outlive its use there.
const std::vector<unsigned char>& Font::data() const { return impl_->bytes; }

}  // namespace platform
