// Screen layers turned into triangles: quads, glyphs of text runs and ImGui meshes, batched by
// texture and clip; the UI atlas behind the text, the small images and plain colour; the
// texture pixels a frame sends; textures registered by name.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/render.h"
#include "platform/ui/font.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

constexpr Color kBlue{0, 0, 1, 1};

// A text run of one line, its box's top-left at `at`.
DrawCommand& textRun(DrawList& list, std::string text, float size, Vec2 at = {}) {
    DrawCommand& c = list.commands.emplace_back();
    c.kind = DrawCommand::Kind::Text;
    c.text = std::move(text);
    c.fontSize = size;
    c.rect = {at.x, at.y, 0, size * 1.2f};
    c.baseline = at.y + size;
    return c;
}

class ScreenFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.width = 640;
        frame.height = 480;
        auto f = Font::load(kDefaultFontPath);
        ASSERT_TRUE(f.ok()) << f.error();
        font = std::move(*f);
    }
    void append(const DrawList& list, const Font* withFont = nullptr) {
        appendScreenLayer(frame, {&list, withFont}, atlas, [this](const std::string& name) -> const Texture* {
            asked.push_back(name);
            auto it = textures.find(name);
            return it == textures.end() ? nullptr : &it->second;
        });
    }
    // The atlas's glyph for one code point, as the font shapes it alone.
    const UiAtlas::Glyph* glyph(float px, char32_t cp) {
        std::string utf8;
        if (cp < 0x80) utf8 = {static_cast<char>(cp)};
        else if (cp < 0x800) utf8 = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
        else utf8 = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                     static_cast<char>(0x80 | (cp & 0x3F))};
        auto placed = font->layoutLine(utf8, px);
        return placed.empty() ? nullptr : atlas.glyph(*font, px, placed[0].face, placed[0].glyph);
    }
    ScreenFrame frame;
    UiAtlas atlas;
    std::unique_ptr<Font> font;
    std::map<std::string, Texture> textures{{"a", Texture(2, 2)}, {"b", Texture(2, 2)}, {kGuiFontTexture, Texture(2, 2)}};
    std::vector<std::string> asked;
};

TEST_F(ScreenFrameTest, PlainQuadsAndSmallImagesShareTheAtlasInOneBatch) {
    textures.at("a").setPixel(0, 0, Color::red());
    textures.at("a").setPixel(1, 1, kBlue);
    DrawList list;
    list.quad({10, 20, 100, 50}, Color::red());
    list.quad({0, 0, 8, 8}, Color::white(), "a", {0.5f, 0.5f, 0.5f, 0.5f});
    list.quad({8, 0, 8, 8}, Color::white(), "a");
    list.quad({16, 0, 8, 8}, Color::white(), "b");
    list.quad({24, 0, 8, 8}, Color::white(), "missing");  // drawn in plain colour
    append(list);
    ASSERT_EQ(frame.batches.size(), 1u);
    EXPECT_EQ(frame.batches[0].texture, &atlas.texture());
    EXPECT_EQ(frame.batches[0].indexCount, 5u * 6);
    EXPECT_EQ(frame.batches[0].clip, (Rect{0, 0, 640, 480})) << "quads are clipped to the screen only";
    // Corners clockwise from the top-left.
    EXPECT_EQ(frame.vertices[0].position, (Vec2{10, 20}));
    EXPECT_EQ(frame.vertices[2].position, (Vec2{110, 70}));
    EXPECT_EQ(frame.vertices[0].color, Color::red());
    EXPECT_EQ(std::vector<std::uint32_t>(frame.indices.begin(), frame.indices.begin() + 6), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    auto texel = [&](Vec2 uv) { return atlas.texture().pixel(int(uv.x * UiAtlas::kSize), int(uv.y * UiAtlas::kSize)); };
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_EQ(texel(frame.vertices[corner].uv), Color::white()) << "plain colour samples white";
        EXPECT_EQ(texel(frame.vertices[16 + corner].uv), Color::white()) << "so does a missing texture";
    }
    // The lower-right quarter of "a": its uv corners land on the copy's pixel (1, 1).
    Vec2 topLeft = frame.vertices[4].uv, bottomRight = frame.vertices[6].uv;
    EXPECT_EQ(texel(topLeft), kBlue);
    EXPECT_FLOAT_EQ((bottomRight.x - topLeft.x) * UiAtlas::kSize, 1) << "half of a two-pixel image";
    EXPECT_EQ(texel(frame.vertices[8].uv), Color::red()) << "the whole of \"a\" starts at its pixel (0, 0)";
    EXPECT_NE(frame.vertices[12].uv, frame.vertices[8].uv) << "\"b\" has a copy of its own";
}

// What the atlas cannot stand in for keeps its own texture and batch: an image larger than the
// atlas takes, a blocky one, and coordinates that repeat the image.
TEST_F(ScreenFrameTest, LargeBlockyOrRepeatedImagesKeepTheirOwnTexture) {
    textures.emplace("large", Texture(UiAtlas::kMaxImageSide + 1, 4));
    textures.emplace("blocky", Texture(4, 4));
    textures.at("blocky").smooth = false;
    DrawList list;
    list.quad({0, 0, 8, 8}, Color::red());
    list.quad({0, 0, 8, 8}, Color::white(), "large");
    list.quad({0, 0, 8, 8}, Color::white(), "blocky");
    list.quad({0, 0, 8, 8}, Color::white(), "a", {0, 0, 3, 3});
    list.quad({0, 0, 8, 8}, Color::white(), "a");
    append(list);
    const Texture* expected[] = {&atlas.texture(), &textures.at("large"), &textures.at("blocky"), &textures.at("a"),
                                 &atlas.texture()};
    ASSERT_EQ(frame.batches.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(frame.batches[i].texture, expected[i]) << i;
    EXPECT_EQ(frame.vertices[14].uv, (Vec2{3, 3})) << "repeated coordinates are kept as they are";
}

// ImGui's commands index one shared vertex pool; each keeps its clip rectangle and texture.
TEST_F(ScreenFrameTest, MeshesKeepTheirTrianglesClipAndTexture) {
    DrawList list;
    for (int i = 0; i < 8; ++i) list.vertices.push_back({{float(i), 0}, {0, 0}, Color::white()});
    list.indices = {0, 1, 2, 5, 6, 7};
    DrawCommand& font = list.commands.emplace_back();
    font.kind = DrawCommand::Kind::Mesh;
    font.rect = {0, 0, 100, 100};
    font.firstIndex = 0, font.indexCount = 3;  // empty texture: the overlay's font atlas
    DrawCommand image = font;
    image.texture = "a";
    image.rect = {10, 10, 20, 20};
    image.firstIndex = 3;
    list.commands.push_back(image);
    append(list);
    EXPECT_EQ(asked, (std::vector<std::string>{kGuiFontTexture, "a"}));
    ASSERT_EQ(frame.batches.size(), 2u);
    EXPECT_EQ(frame.batches[0].texture, &textures.at(kGuiFontTexture));
    EXPECT_EQ(frame.batches[1].clip, (Rect{10, 10, 20, 20}));
    ASSERT_EQ(frame.vertices.size(), 6u) << "only the vertices the commands use";
    EXPECT_EQ(frame.indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(frame.vertices[3].position.x, 5);
}

TEST_F(ScreenFrameTest, TextRunsBecomeOneAtlasQuadPerVisibleGlyph) {
    DrawList list;
    textRun(list, "Hi ж", 24, {100, 48}).color = Color::black();
    append(list, font.get());
    ASSERT_EQ(frame.batches.size(), 1u);
    EXPECT_EQ(frame.batches[0].texture, &atlas.texture());
    EXPECT_EQ(frame.batches[0].indexCount, 3u * 6) << "H, i and ж; the space has no pixels";
    float lastLeft = 0;
    for (std::size_t q = 0; q < 3; ++q) {
        const DrawVertex& topLeft = frame.vertices[q * 4];
        const DrawVertex& bottomRight = frame.vertices[q * 4 + 2];
        EXPECT_GT(topLeft.position.x, lastLeft) << "glyphs run left to right";
        lastLeft = topLeft.position.x;
        EXPECT_LT(topLeft.position.y, 72) << "letters stand on the baseline";
        EXPECT_LE(bottomRight.position.y, 73);
        EXPECT_EQ(topLeft.color, Color::black());
        // The glyph's atlas cell has ink in it.
        int x0 = int(topLeft.uv.x * UiAtlas::kSize), y0 = int(topLeft.uv.y * UiAtlas::kSize);
        int x1 = int(bottomRight.uv.x * UiAtlas::kSize), y1 = int(bottomRight.uv.y * UiAtlas::kSize);
        float ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) ink += atlas.texture().pixel(x, y).a;
        EXPECT_GT(ink, 5) << "glyph " << q;
    }
    EXPECT_GE(frame.vertices[0].position.x, 100);
}

TEST_F(ScreenFrameTest, TextWithoutAFontDrawsNothing) {
    DrawList list;
    textRun(list, "lost", 20);
    append(list, nullptr);
    EXPECT_TRUE(frame.batches.empty());
    EXPECT_TRUE(frame.vertices.empty());
}

// Labels set every frame cost a lookup: one glyph per font, whole pixel size and shaped glyph.
TEST_F(ScreenFrameTest, TheAtlasDrawsEachGlyphOncePerPixelSize) {
    const UiAtlas::Glyph* a20 = glyph(20, U'a');
    ASSERT_NE(a20, nullptr);
    EXPECT_EQ(glyph(20, U'a'), a20);
    EXPECT_EQ(glyph(20.3f, U'a'), a20) << "sizes round to whole pixels";
    const UiAtlas::Glyph* a30 = glyph(30, U'a');
    ASSERT_NE(a30, nullptr);
    EXPECT_NE(a30, a20);
    EXPECT_GT(a30->bitmap.height, a20->bitmap.height);
    EXPECT_EQ(atlas.size(), 2u);
    const UiAtlas::Glyph* space = glyph(20, U' ');
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->bitmap.width, 0);
}

TEST_F(ScreenFrameTest, AFullAtlasStartsOverAtTheNextFrame) {
    int drawn = 0;
    while (glyph(200, static_cast<char32_t>(U'A' + drawn % 26 + (drawn / 26) * 0x20)) && drawn < 500) ++drawn;
    ASSERT_LT(drawn, 500) << "glyphs of 200 pixels fill a 1024 pixel atlas";
    EXPECT_EQ(glyph(12, U'x'), nullptr) << "no room until the frame is over";
    atlas.beginFrame();
    EXPECT_EQ(atlas.size(), 0u);
    EXPECT_NE(glyph(12, U'x'), nullptr);
}

// An image's copy repeats its edge pixels one round outwards, follows the image when it changes,
// and stays where it is.
TEST_F(ScreenFrameTest, TheAtlasCopiesAnImageWithItsEdgesAndFollowsItsChanges) {
    Texture image(3, 2, Color::green());
    image.setPixel(0, 0, Color::red());
    image.setPixel(2, 1, kBlue);
    std::optional<Rect> cell = atlas.image(image);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->width, 3);
    EXPECT_EQ(cell->height, 2);
    int x = int(cell->x), y = int(cell->y);
    const Texture& t = atlas.texture();
    EXPECT_EQ(t.pixel(x, y), Color::red());
    EXPECT_EQ(t.pixel(x - 1, y - 1), Color::red()) << "the corner repeated";
    EXPECT_EQ(t.pixel(x + 3, y + 2), kBlue) << "the far corner repeated";
    EXPECT_EQ(t.pixel(x + 1, y - 1), Color::green()) << "the top edge repeated";
    EXPECT_EQ(atlas.image(image), cell) << "copied once";
    image.setPixel(1, 0, Color::black());
    EXPECT_EQ(atlas.image(image), cell) << "a changed image is copied again in its place";
    EXPECT_EQ(t.pixel(x + 1, y), Color::black());
    EXPECT_EQ(t.pixel(x + 1, y - 1), Color::black());
}

// Images keep to half the atlas, so they never crowd out the text. One refused for want of room
// is drawn from its own texture; the images' half starts over only when copies no longer drawn
// hold it, so a screen with more images than room does not copy them every frame.
TEST_F(ScreenFrameTest, ImagesBeyondTheirHalfOfTheAtlasKeepTheirOwnTextureUntilOldCopiesMakeWay) {
    auto big = [] { return std::make_unique<Texture>(UiAtlas::kMaxImageSide, UiAtlas::kMaxImageSide, Color::red()); };
    std::vector<std::unique_ptr<Texture>> images;
    std::vector<Rect> cells;
    for (;;) {
        images.push_back(big());
        std::optional<Rect> cell = atlas.image(*images.back());
        if (!cell) break;
        cells.push_back(*cell);
        ASSERT_LT(cells.size(), 16u) << "the images' half has room for only a few of the largest";
    }
    ASSERT_FALSE(cells.empty());
    for (const Rect& c : cells) EXPECT_GE(c.y, UiAtlas::kSize / 2) << "images lie in the lower half";
    EXPECT_NE(glyph(40, U'x'), nullptr) << "text still has its half";
    const Texture& refused = *images.back();

    // Every copy drawn again and the refused one asked for: nothing starts over.
    atlas.beginFrame();
    for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(atlas.image(*images[i]), cells[i]);
    EXPECT_FALSE(atlas.image(refused));
    atlas.beginFrame();
    EXPECT_EQ(atlas.image(*images[0]), cells[0]) << "still in place";
    EXPECT_FALSE(atlas.image(refused));
    EXPECT_NE(glyph(40, U'x'), nullptr);

    // The other copies were not drawn in that frame: the images' half makes way, the text stays.
    atlas.beginFrame();
    const UiAtlas::Glyph* x = glyph(40, U'x');
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(atlas.image(refused));
    float ink = 0;
    for (int j = 0; j < int(x->bitmap.height); ++j)
        for (int i = 0; i < int(x->bitmap.width); ++i) ink += atlas.texture().pixel(int(x->bitmap.x) + i, int(x->bitmap.y) + j).a;
    EXPECT_GT(ink, 5) << "the glyph's pixels are untouched";
}

// The rifle draws its crosshair and scope in code and names them for the overlay.
TEST(RendererTextures, ATextureMadeInCodeIsFoundByItsName) {
    auto engine = testing_support::makeEngine();
    Renderer& r = installRenderer(*engine);
    auto crosshair = std::make_shared<Texture>(16, 16, Color::red(), "crosshair");
    r.registerTexture("weapon/crosshair", crosshair);
    EXPECT_EQ(r.texture("weapon/crosshair"), crosshair);
    EXPECT_TRUE(engine->log().lines().empty());
    auto other = std::make_shared<Texture>(8, 8);
    r.registerTexture("weapon/crosshair", other);
    EXPECT_EQ(r.texture("weapon/crosshair"), other) << "a new texture of the name replaces the old";
    r.registerTexture("weapon/crosshair", nullptr);
    EXPECT_EQ(r.texture("weapon/crosshair"), nullptr);
    EXPECT_TRUE(engine->log().containsPart("weapon/crosshair")) << "forgotten, it is looked for as a file";
}

}  // namespace
