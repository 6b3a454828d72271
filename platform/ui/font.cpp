#include "platform/ui/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/codec/utf8.h"

namespace platform {

namespace {
// Shaped lines kept at once. The renderer lays out every text run every frame, and shaping
// (script runs, GSUB, GPOS) costs far more than a lookup; a screen shows a few hundred lines,
// so a full cache is emptied whole rather than kept in use order.
constexpr std::size_t kMaxShapedLines = 4096;

// The other scripts every chain can draw: Latin and Cyrillic, Thai, the CJK ideographs with
// kana and hangul (Japanese forms unless the language has its own), so a screen can name each
// language in its own script whatever the player chose.
constexpr const char* kFallbackLanguages[] = {"en", "th", "ja"};

}  // namespace

struct Font::Impl {
    struct Face {
        FT_Face ft = nullptr;
        hb_font_t* hb = nullptr;
        float perUnit = 0;  // em per font unit
        std::string name;   // file#index
    };
    FT_Library library = nullptr;
    std::vector<Face> faces;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_language_t language = HB_LANGUAGE_INVALID;
    float ascent = 0.9f, descent = 0.25f, gap = 0;  // em, of the first face
    // Shaped lines in em (pen x, offset y, advance), by their text; see kMaxShapedLines.
    mutable std::unordered_map<std::string, std::vector<GlyphPlace>> shaped;

    ~Impl() {
        for (Face& f : faces) {
            hb_font_destroy(f.hb);
            FT_Done_Face(f.ft);
        }
        hb_buffer_destroy(buffer);
        if (library) FT_Done_FreeType(library);
    }

    Status open(const std::string& file, int index) {
        for (const Face& f : faces)
            if (f.name == file + "#" + std::to_string(index)) return Status::success();
        Face face;
        face.name = file + "#" + std::to_string(index);
        if (FT_New_Face(library, file.c_str(), index, &face.ft) != 0 || face.ft->units_per_EM == 0)
            return fail("the font file " + file + " (face " + std::to_string(index) + ") is not a scalable font");
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
        if (!blob) {
            FT_Done_Face(face.ft);
            return fail("cannot read the font file " + file);
        }
        hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
        face.hb = hb_font_create(hbFace);  // scale stays the face's units: shaped once for every size
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);
        face.perUnit = 1.0f / static_cast<float>(face.ft->units_per_EM);
        if (faces.empty()) {
            ascent = face.ft->ascender * face.perUnit;
            descent = -face.ft->descender * face.perUnit;
            gap = std::max(0.0f, face.ft->height * face.perUnit - ascent - descent);
        }
        faces.push_back(face);
        return Status::success();
    }

    bool has(std::size_t face, char32_t cp) const {
        hb_codepoint_t g = 0;
        return hb_font_get_nominal_glyph(faces[face].hb, cp, &g) != 0;
    }

    // The face a code point is drawn from: marks, spaces and punctuation stay in the run they
    // follow (a Thai vowel sign on its consonant's face), others take the first face that has them.
    std::size_t faceFor(char32_t cp, int current) const {
        hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), cp);
        bool sticks = script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED;
        if (current >= 0 && sticks && has(static_cast<std::size_t>(current), cp)) return static_cast<std::size_t>(current);
        for (std::size_t i = 0; i < faces.size(); ++i)
            if (has(i, cp)) return i;
        return current >= 0 ? static_cast<std::size_t>(current) : 0;
    }

    void shapeRun(std::string_view line, std::size_t from, std::size_t length, std::size_t face, float& pen,
                  std::vector<GlyphPlace>& out) const {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, line.data(), static_cast<int>(line.size()), static_cast<unsigned>(from),
                           static_cast<int>(length));
        if (language != HB_LANGUAGE_INVALID) hb_buffer_set_language(buffer, language);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(faces[face].hb, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        const float k = faces[face].perUnit;
        for (unsigned i = 0; i < count; ++i) {
            out.push_back({static_cast<std::uint16_t>(face), info[i].codepoint, pen + pos[i].x_offset * k,
                           pos[i].y_offset * k, pos[i].x_advance * k});
            pen += pos[i].x_advance * k;
        }
    }

    // The line in em, shaped run by run (a run is one face's stretch of the line).
    const std::vector<GlyphPlace>& shape(std::string_view line) const {
        std::string key(line);
        if (auto it = shaped.find(key); it != shaped.end()) return it->second;
        if (shaped.size() >= kMaxShapedLines) shaped.clear();
        std::vector<GlyphPlace> out;
        float pen = 0;
        int runFace = -1;
        std::size_t runStart = 0;
        for (std::size_t pos = 0; pos < line.size();) {
            std::size_t at = pos;
            auto f = static_cast<int>(faceFor(codec::utf8::next(line, pos), runFace));
            if (f == runFace) continue;
            if (runFace >= 0) shapeRun(line, runStart, at - runStart, static_cast<std::size_t>(runFace), pen, out);
            runFace = f;
            runStart = at;
        }
        if (runFace >= 0) shapeRun(line, runStart, line.size() - runStart, static_cast<std::size_t>(runFace), pen, out);
        return shaped.emplace(std::move(key), std::move(out)).first->second;
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

namespace {
// The file and face index fontconfig picks for sans-serif text in `language`.
Result<std::pair<std::string, int>> matchFor(FcConfig* config, std::string_view language) {
    std::string query = "sans-serif:lang=" + std::string(language);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str()));
    if (!pattern) return fail("fontconfig cannot read the pattern " + query);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* file = nullptr;
    int index = 0;
    if (!match || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
        if (match) FcPatternDestroy(match);
        return fail("fontconfig finds no font for " + query);
    }
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    std::pair<std::string, int> found{reinterpret_cast<const char*>(file), index};
    FcPatternDestroy(match);
    return found;
}
}  // namespace

Result<std::unique_ptr<Font>> Font::load(const std::filesystem::path& file) {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) return fail("FreeType could not start");
    if (!std::filesystem::is_regular_file(file)) return fail("cannot open the font file " + file.string());
    if (Status s = impl->open(file.string(), 0); !s.ok()) return fail(s.error());
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

Result<std::unique_ptr<Font>> Font::forLanguage(std::string_view language) {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) return fail("FreeType could not start");
    impl->language = hb_language_from_string(language.data(), static_cast<int>(language.size()));
    // A configuration of our own, gone with the lookup: fontconfig's process-wide one is never
    // given back, and a few milliseconds per language is what it costs.
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(), &FcConfigDestroy);
    if (!config) return fail("fontconfig could not read its configuration");
    std::vector<std::string_view> wanted{language};
    wanted.insert(wanted.end(), std::begin(kFallbackLanguages), std::end(kFallbackLanguages));
    for (std::string_view lang : wanted) {
        auto found = matchFor(config.get(), lang);
        if (!found) return fail(found.error());
        if (Status s = impl->open(found->first, found->second); !s.ok()) return fail(s.error());
    }
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

std::vector<GlyphPlace> Font::layoutLine(std::string_view utf8, float pixelHeight) const {
    std::vector<GlyphPlace> out = impl_->shape(utf8);
    for (GlyphPlace& g : out) g.x *= pixelHeight, g.y *= pixelHeight, g.advance *= pixelHeight;
    return out;
}

float Font::measure(std::string_view utf8, float pixelHeight) const {
    float widest = 0;
    while (true) {
        std::size_t nl = utf8.find('\n');
        float width = 0;
        for (const GlyphPlace& g : impl_->shape(utf8.substr(0, nl))) width += g.advance;
        widest = std::max(widest, width * pixelHeight);
        if (nl == std::string_view::npos) return widest;
        utf8.remove_prefix(nl + 1);
    }
}

float Font::ascent(float pixelHeight) const { return impl_->ascent * pixelHeight; }

float Font::lineHeight(float pixelHeight) const {
    return (impl_->ascent + impl_->descent + impl_->gap) * pixelHeight;
}

GlyphBitmap Font::rasterise(std::uint16_t face, std::uint32_t glyph, int pixels) const {
    GlyphBitmap out;
    if (face >= impl_->faces.size() || pixels <= 0) return out;
    FT_Face ft = impl_->faces[face].ft;
    if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixels)) != 0) return out;
    // Light hinting moves outlines only up and down, so the shaped advances still hold.
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return out;
    const FT_Bitmap& b = ft->glyph->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_GRAY || b.width == 0 || b.rows == 0) return out;
    out.width = static_cast<int>(b.width);
    out.height = static_cast<int>(b.rows);
    out.left = ft->glyph->bitmap_left;
    out.top = -ft->glyph->bitmap_top;
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int row = 0; row < out.height; ++row)
        std::copy_n(b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch, out.width,
                    out.coverage.begin() + static_cast<std::ptrdiff_t>(row) * out.width);
    return out;
}

std::vector<std::string> Font::faceNames() const {
    std::vector<std::string> names;
    for (const auto& f : impl_->faces) names.push_back(f.name);
    return names;
}

std::size_t Font::shapedLines() const { return impl_->shaped.size(); }

}  // namespace platform
