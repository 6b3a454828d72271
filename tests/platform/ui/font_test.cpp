// The UI's faces: each language's chain found through fontconfig, lines shaped with HarfBuzz
// (marks on their bases, kerning, every script of the game drawn from some face), glyphs drawn
// with FreeType, and the kept shaped lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/font.h"

using namespace platform;

namespace {

std::unique_ptr<Font> chainFor(const std::string& language) {
    auto font = Font::forLanguage(language);
    EXPECT_TRUE(font.ok()) << font.error();
    return font.ok() ? std::move(*font) : nullptr;
}

float width(const std::vector<GlyphPlace>& line) {
    float w = 0;
    for (const GlyphPlace& g : line) w += g.advance;
    return w;
}

}  // namespace

// The language's own face leads: the CJK collection's regional face for Korean, Japanese and
// Chinese, the Thai face for Thai, Noto Sans for the Latin and Cyrillic ones.
TEST(Font, EachLanguageLeadsWithItsOwnFace) {
    struct Case {
        const char* language;
        const char* file;
    } cases[] = {{"en", "NotoSans-Regular.ttf#0"}, {"ru", "NotoSans-Regular.ttf#0"}, {"vi", "NotoSans-Regular.ttf#0"},
                 {"id", "NotoSans-Regular.ttf#0"}, {"th", "NotoSansThai-Regular.ttf#0"},
                 {"ja", "NotoSansCJK-Regular.ttc#0"}, {"ko", "NotoSansCJK-Regular.ttc#1"},
                 {"zh-cn", "NotoSansCJK-Regular.ttc#2"}};
    for (const Case& c : cases) {
        auto font = chainFor(c.language);
        ASSERT_NE(font, nullptr);
        auto names = font->faceNames();
        ASSERT_GE(names.size(), 3u) << c.language;
        EXPECT_NE(names[0].find(c.file), std::string::npos) << c.language << " leads with " << names[0];
    }
}

// Every chain draws every script the game shows (the language names are each in their own).
TEST(Font, EveryChainDrawsEveryScriptOfTheGame) {
    for (const char* language : {"en", "ko", "ja", "zh-cn", "th", "vi"}) {
        auto font = chainFor(language);
        ASSERT_NE(font, nullptr);
        for (const char* text : {"English", "한국어", "日本語", "中文", "ไทย", "Tiếng Việt", "Русский"}) {
            auto line = font->layoutLine(text, 20);
            ASSERT_FALSE(line.empty()) << text;
            for (const GlyphPlace& g : line) EXPECT_NE(g.glyph, 0u) << language << ": a missing glyph in " << text;
        }
    }
}

// Thai vowel and tone marks sit on their consonant (no advance of their own, drawn from the
// consonant's face, over its span), and a decomposed Vietnamese letter takes the room of the
// composed one; kerning pulls "AV" together.
TEST(Font, ShapingPlacesMarksAndKerns) {
    auto thai = chainFor("th");
    ASSERT_NE(thai, nullptr);
    auto kii = thai->layoutLine("กี่", 40);  // ko kai, sara ii, mai ek
    ASSERT_EQ(kii.size(), 3u);
    EXPECT_GT(kii[0].advance, 0);
    for (std::size_t i = 1; i < kii.size(); ++i) {
        EXPECT_EQ(kii[i].advance, 0) << "mark " << i;
        EXPECT_EQ(kii[i].face, kii[0].face);
        EXPECT_LE(kii[i].x, kii[0].x + kii[0].advance);
    }
    auto kai = thai->layoutLine("ก่", 40);  // the tone mark alone on the consonant
    ASSERT_EQ(kai.size(), 2u);
    EXPECT_TRUE(kii[2].glyph != kai[1].glyph || kii[2].y > kai[1].y) << "over a vowel the tone mark sits higher";

    auto latin = chainFor("vi");
    ASSERT_NE(latin, nullptr);
    EXPECT_NEAR(latin->measure("e\u0302\u0301", 40), latin->measure("ế", 40), 0.5f);
    EXPECT_LT(latin->measure("AV", 40), width(latin->layoutLine("A", 40)) + width(latin->layoutLine("V", 40)) - 1);
}

TEST(Font, GlyphsAreDrawnWithCoverageAndBlanksAreEmpty) {
    auto font = chainFor("en");
    ASSERT_NE(font, nullptr);
    auto a = font->layoutLine("A ", 30);
    ASSERT_EQ(a.size(), 2u);
    GlyphBitmap ink = font->rasterise(a[0].face, a[0].glyph, 30);
    EXPECT_GT(ink.width, 10);
    EXPECT_GT(ink.height, 15);
    EXPECT_LT(ink.top, 0) << "above the baseline";
    EXPECT_EQ(ink.coverage.size(), std::size_t(ink.width * ink.height));
    EXPECT_EQ(font->rasterise(a[1].face, a[1].glyph, 30).width, 0);
    EXPECT_FALSE(Font::load("/nonexistent/face.ttf").ok());
}

// Lines are shaped once and kept: asking again gives the same glyphs without shaping, and a
// full cache starts over without changing what any line gives.
TEST(Font, ShapedLinesAreKeptAndAFullCacheStartsOver) {
    auto font = chainFor("th");
    ASSERT_NE(font, nullptr);
    auto first = font->layoutLine("ภาษาไทย 12", 20);
    std::size_t kept = font->shapedLines();
    auto again = font->layoutLine("ภาษาไทย 12", 20);
    EXPECT_EQ(font->shapedLines(), kept);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(again[i].glyph, first[i].glyph);
    for (int i = 0; i < 5000; ++i) font->measure("line " + std::to_string(i), 20);
    EXPECT_LT(font->shapedLines(), 5000u);
    auto later = font->layoutLine("ภาษาไทย 12", 20);
    ASSERT_EQ(later.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_FLOAT_EQ(later[i].x, first[i].x);
}
