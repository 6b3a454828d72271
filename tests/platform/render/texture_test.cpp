// Textures: decoding with the size cap (downloaded images can be any size), refusing what is
// not an image, and textures drawn in code.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/render/render.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

// If encoding fails, the test is marked failed and an empty vector comes back. Decoding refuses
// that, so the caller stops at its own ok() check.
std::vector<std::uint8_t> pngOf(int w, int h, Color c) {
    Texture t(w, h, c);
    auto bytes = encodePng(w, h, t.pixels());
    EXPECT_TRUE(bytes.ok()) << bytes.error();
    return bytes.ok() ? *bytes : std::vector<std::uint8_t>{};
}

TEST(Texture, ImagesOverTheCapAreScaledDownKeepingTheirShape) {
    struct Case { int w, h, cap, wantW, wantH; };
    // The longer side shrinks to the cap and the other by the same factor: 200x50 at cap 100
    // halves to 100x25. Fractions round rather than truncate, since 10 * 64 / 65 is about 9.85 and
    // 10 is wanted. 400x1 would give a height of 0.25, which is raised to 1.
    const Case cases[] = {
        {64, 32, 64, 64, 32},    // at the cap: untouched
        {65, 10, 64, 64, 10},    // one over
        {200, 50, 100, 100, 25},
        {30, 300, 60, 6, 60},    // tall
        {400, 1, 100, 100, 1},   // never below one pixel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " cap " + std::to_string(c.cap));
        auto t = Texture::decode(pngOf(c.w, c.h, {0.2f, 0.4f, 0.6f, 1}), "download", c.cap);
        ASSERT_TRUE(t.ok()) << t.error();
        EXPECT_EQ((*t)->width(), c.wantW);
        EXPECT_EQ((*t)->height(), c.wantH);
        Color p = (*t)->pixel(c.wantW - 1, c.wantH - 1);  // the box filter keeps a flat colour
        EXPECT_NEAR(p.g, 0.4f, 0.01f);
    }
}

TEST(Texture, TheDefaultCapIsAPhoneGpusLimit) {
    // No cap is passed, so the default applies. An image 8 pixels too wide is still accepted and
    // scaled, not refused.
    auto t = Texture::decode(pngOf(kMaxTextureSize + 8, 4, Color::white()), "wide");
    ASSERT_TRUE(t.ok()) << t.error();
    EXPECT_EQ((*t)->width(), kMaxTextureSize);
}

TEST(Texture, WhatIsNotAnImageIsRefusedWithItsName) {
    // Nothing at all, text, and a file that starts like a PNG but breaks off inside the eight-byte
    // signature.
    const std::vector<std::uint8_t> cases[] = {{}, {'<', 'h', 't', 'm', 'l', '>'}, {0x89, 'P', 'N', 'G', 0, 0}};
    for (const auto& bytes : cases) {
        auto t = Texture::decode(bytes, "promo.png");
        ASSERT_FALSE(t.ok());
        EXPECT_NE(t.error().find("promo.png"), std::string::npos) << t.error();
    }
}

// Binary mode keeps line-ending translation from altering image bytes. A file that does not open
// marks the test failed and yields no bytes.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::filesystem::path kRegressions = std::filesystem::path(SCOPEHUNT_TEST_SOURCE_DIR) / "../fuzz/regressions";
const std::filesystem::path kImageSeeds = std::filesystem::path(SCOPEHUNT_TEST_SOURCE_DIR) / "../fuzz/corpus/image";

// Files that once hung the game, read past a buffer or made an empty texture: each is refused
// with one error that says why, before any pixel is decoded.
TEST(Texture, OnlyPngAndJpegOfAPlausibleSizeAreDecoded) {
    // Each reason is matched as a part of the message, so the two size entries stop short of its
    // end. The 20000x1 image holds just 20,000 pixels, so a limit on pixel count alone would
    // hardly catch it.
    const std::pair<const char*, const char*> cases[] = {
        {"image-bmp-zero-height.bmp", "not a PNG or JPEG image"},
        {"image-pgm-zero-size.pgm", "not a PNG or JPEG image"},
        {"image-hdr-endless.hdr", "not a PNG or JPEG image"},
        {"image-jpeg-nine-bytes.jpg", "cannot decode the JPEG"},
        {"image-png-zero-width.png", "cannot decode the PNG"},
        {"image-png-too-wide.png", "image too large (20000x1"},
        {"image-png-too-many-pixels.png", "image too large (10000x10000"},
    };
    for (const auto& [file, why] : cases) {
        auto t = Texture::decode(fileBytes(kRegressions / file), file);
        ASSERT_FALSE(t.ok()) << file;
        EXPECT_NE(t.error().find(std::string("image ") + file + ": " + why), std::string::npos) << t.error();
    }
}

TEST(Texture, JpegsDecodeBaselineAndProgressive) {
    for (const char* file : {"small.jpg", "progressive.jpg"}) {
        auto t = Texture::decode(fileBytes(kImageSeeds / file), file);
        ASSERT_TRUE(t.ok()) << t.error();
        EXPECT_EQ((*t)->width(), 8);
        EXPECT_EQ((*t)->height(), 4);
        Color p = (*t)->pixel(7, 3);
        // JPEG is lossy, so each channel may be off by about 7 of 255 levels. Alpha is compared
        // exactly because the format stores none and the decoder fills in full opacity.
        EXPECT_NEAR(p.r, 200 / 255.0f, 0.03f) << file;
        EXPECT_NEAR(p.g, 100 / 255.0f, 0.03f) << file;
        EXPECT_NEAR(p.b, 50 / 255.0f, 0.03f) << file;
        EXPECT_EQ(p.a, 1.0f);
    }
}

// Every PNG colour type comes out as RGBA8 with its transparency.
TEST(Texture, PngColourTypesBecomeRgba) {
    struct Case { const char* file; int x, y; Color want; };
    // Two entries have zero alpha but still expect their blue or grey, so decoding must not clear
    // or premultiply the colour of transparent pixels. Grey is spread evenly over red, green and
    // blue.
    const Case cases[] = {
        {"palette-transparent.png", 1, 0, {0, 1, 0, 128 / 255.0f}},
        {"palette-transparent.png", 2, 1, {0, 0, 1, 0}},
        {"grey-16bit.png", 2, 2, {1, 1, 1, 1}},
        {"grey-alpha.png", 1, 0, {200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 0}},
    };
    for (const Case& c : cases) {
        auto t = Texture::decode(fileBytes(kImageSeeds / c.file), c.file);
        ASSERT_TRUE(t.ok()) << t.error();
        const Color p = (*t)->pixel(c.x, c.y);
        EXPECT_NEAR(p.r, c.want.r, 0.01f) << c.file;
        EXPECT_NEAR(p.g, c.want.g, 0.01f) << c.file;
        EXPECT_NEAR(p.b, c.want.b, 0.01f) << c.file;
        EXPECT_NEAR(p.a, c.want.a, 0.01f) << c.file;
    }
}

TEST(Texture, TexturesDrawnInCodeKeepTheirPixelsAndCountChanges) {
    Texture t(3, 2, Color::clear(), "crosshair");
    auto v = t.version();
    t.setPixel(1, 0, Color::red());
    t.setPixel(7, 7, Color::red());  // outside: ignored
    EXPECT_GT(t.version(), v);
    EXPECT_EQ(t.pixel(1, 0), Color::red());
    EXPECT_EQ(t.pixel(0, 0), Color::clear());
    // PNG is lossless and 3x2 is far too small to be scaled, so the pixels must match byte for
    // byte.
    auto round = Texture::decode(*encodePng(t.width(), t.height(), t.pixels()), "round trip");
    ASSERT_TRUE(round.ok());
    EXPECT_EQ((*round)->pixels(), t.pixels());
    EXPECT_NE(Texture(1, 1).serial(), t.serial());
}

// A texture whose GPU copy is to be the only one gives up its pixels when a GPU backend says it
// holds them all (and only then), takes no change afterwards, and says when it is gone, which is
// when that copy may go too.
TEST(Texture, AGpuOnlyTextureDropsItsPixelsOnceSentAndSaysWhenItIsGone) {
    Texture kept(4, 4, Color::red(), "kept");
    kept.pixelsTaken();
    EXPECT_TRUE(kept.hasPixels()) << "an ordinary texture keeps its pixels";

    auto sole = std::make_shared<Texture>(4, 4, Color::red(), "scope");
    sole->gpuOnly = true;
    EXPECT_TRUE(sole->hasPixels()) << "kept until a GPU copy has them";
    std::weak_ptr<const void> life = sole->lifetime();
    sole->pixelsTaken();
    EXPECT_FALSE(sole->hasPixels());
    EXPECT_TRUE(sole->pixels().empty());
    auto v = sole->version();
    sole->setPixel(1, 1, Color::white());
    sole->fill(Color::white());
    const std::uint8_t block[4 * 4] = {};
    sole->setPixels({0, 0, 2, 2}, block);
    EXPECT_EQ(sole->version(), v) << "nothing to change any more";
    EXPECT_EQ(sole->pixel(1, 1), Color::clear());
    EXPECT_EQ(sole->width(), 4);
    EXPECT_FALSE(life.expired());
    sole.reset();
    EXPECT_TRUE(life.expired());
}

// A copy that last took version `have` catches up with the area changed since: blocks written
// by area unite into one rectangle; whole changes, never-taken copies and areas too old to be
// kept mean the whole texture.
TEST(Texture, BlocksWrittenByAreaAreWhatACopyMustTakeToCatchUp) {
    const PixelRect whole{0, 0, 64, 32};
    Texture t(64, 32, Color::white());
    const std::uint64_t start = t.version();
    // Room for 16 RGBA pixels, which serves both the 4x4 block and the 2x8 one. The loop sets red
    // and alpha and leaves green and blue at zero.
    std::vector<std::uint8_t> red(4 * 4 * 4, 0);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    t.setPixels({10, 4, 4, 4}, red);
    const std::uint64_t first = t.version();
    t.setPixels({30, 20, 2, 8}, red);
    EXPECT_EQ(t.pixel(10, 4), Color::red());
    EXPECT_EQ(t.pixel(13, 7), Color::red());
    EXPECT_EQ(t.pixel(14, 7), Color::white());
    EXPECT_EQ(t.pixel(31, 27), Color::red()) << "rows of 2 pixels, read from the block in order";

    EXPECT_EQ(staleArea(t, t.version()), std::nullopt) << "current";
    EXPECT_EQ(staleArea(t, first), (PixelRect{30, 20, 2, 8}));
    // The blocks span x from 10 to 32 and y from 4 to 28, hence 22 by 24. The rectangle also
    // covers pixels between them that did not change.
    EXPECT_EQ(staleArea(t, start), (PixelRect{10, 4, 22, 24})) << "both blocks";
    EXPECT_EQ(staleArea(t, 0), whole) << "a copy that never took the texture";
    const std::uint64_t before = t.version();
    // The area would end at x 68 and y 38 in a 64x32 texture. It is dropped whole instead of
    // clipped, and the version stays put so no copy is refreshed for nothing.
    t.setPixels({60, 30, 8, 8}, red);   // reaches outside: refused
    t.setPixels({0, 0, 4, 4}, {red.data(), 8});  // too few pixels: refused
    EXPECT_EQ(t.version(), before);

    t.setPixel(0, 0, Color::black());
    EXPECT_EQ(staleArea(t, before), whole) << "a single pixel changes the texture as a whole";
    const std::uint64_t afterWhole = t.version();
    t.setPixels({1, 1, 1, 1}, red);
    EXPECT_EQ(staleArea(t, afterWhole), (PixelRect{1, 1, 1, 1}));
    // The span from `start` includes the single-pixel change, so the areas known before and after
    // it do not help.
    EXPECT_EQ(staleArea(t, start), whole);
    // The modulo keeps x inside the texture. United, these writes and the one at (1, 1) would
    // cover only 60x2 pixels, so getting the whole texture back shows that the old areas were
    // dropped.
    for (int i = 0; i < 300; ++i) t.setPixels({i % 60, 0, 1, 1}, red);
    EXPECT_EQ(staleArea(t, afterWhole), whole) << "changes that old are no longer known by area";
    // Losing old areas must not affect new ones: a copy that is only one write behind still gets
    // just that pixel.
    const std::uint64_t recent = t.version();
    t.setPixels({5, 5, 1, 1}, red);
    EXPECT_EQ(staleArea(t, recent), (PixelRect{5, 5, 1, 1}));
}

TEST(Texture, StoredTexturesLoadOnceByPath) {
    testing_support::TestEngineOptions o;
    o.assetDir = testing_support::testData("platform/render");
    auto engine = testing_support::makeEngine(o);
    Renderer& r = installRenderer(*engine);
    auto a = r.texture("Maps/Baked");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->height(), 2);
    EXPECT_NEAR(a->pixel(0, 0).r, 200 / 255.0f, 1e-3f);  // top row first
    EXPECT_EQ(r.texture("Maps/Baked"), a);
    EXPECT_FALSE(r.texture("Maps/Nothing"));
    EXPECT_TRUE(engine->log().containsPart("texture 'Maps/Nothing': no such file"));
}

}  // namespace
