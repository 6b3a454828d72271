#include "platform/render/ui_atlas.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/render/texture.h"
#include "platform/ui/font.h"

namespace platform {

namespace {
constexpr int kPadding = 1;    // keeps smooth sampling of one cell from bleeding into the next
constexpr int kWhiteSide = 4;  // the plain-colour cell; its middle is white whatever the filter

// Pixel size (16 bits), face of the chain (16) and glyph index (32): one key per drawn glyph.
std::uint64_t keyOf(int pixels, std::uint16_t face, std::uint32_t glyph) {
    return (static_cast<std::uint64_t>(pixels & 0xffff) << 48) | (static_cast<std::uint64_t>(face) << 32) | glyph;
}
}  // namespace

struct UiAtlas::Impl {
    struct Face {
        std::unordered_map<std::uint64_t, Glyph> glyphs;
    };
    struct Copy {
        Rect cell;  // the image's own pixels, inside its repeated edge
        std::uint64_t version = 0;
        std::uint64_t lastFrame = 0;  // the frame that last drew it
    };
    // Glyphs fill shelves from the top down and images from the bottom up, so a tall image
    // does not make a tall shelf of small glyphs; the atlas is full when the two would meet.
    struct Shelves {
        int penX = 0, y = 0, height = 0;
    };
    Texture texture{kSize, kSize, Color{1, 1, 1, 0}, "ui:atlas"};
    std::unordered_map<const Font*, Face> faces;
    std::unordered_map<std::uint64_t, Copy> images;  // by texture serial
    Shelves down, up;
    bool full = false;           // no room for another glyph: everything starts over next frame
    bool imagesRefused = false;  // an image found its half full this frame
    std::uint64_t frame = 1;
    std::size_t count = 0;
    Vec2 white;
    std::vector<std::uint8_t> rgba;

    Impl() {
        texture.smooth = true;  // glyphs are drawn 1:1 on whole pixels, so smooth reads them exactly
        texture.mipmaps = false;
        start();
    }

    void start() {
        down = up = {};
        full = imagesRefused = false;
        count = 0;
        int x = 0, y = 0;
        place(kWhiteSide, kWhiteSide, false, x, y);
        rgba.assign(static_cast<std::size_t>(kWhiteSide) * kWhiteSide * 4, 255);
        texture.setPixels({x, y, kWhiteSide, kWhiteSide}, rgba);
        white = {(x + kWhiteSide * 0.5f) / kSize, (y + kWhiteSide * 0.5f) / kSize};
    }

    // A free w x h spot (top-left in x, y), or false when there is none. Images keep to the
    // lower half, so they never crowd out the text.
    bool place(int w, int h, bool fromBottom, int& x, int& y) {
        if (w + 2 * kPadding > kSize) return false;
        Shelves s = fromBottom ? up : down;
        if (s.penX + w + kPadding > kSize) s.penX = 0, s.y += s.height + kPadding, s.height = 0;
        int shelfHeight = std::max(s.height, h);
        // Rows used from each end, this shelf included.
        int usedDown = fromBottom ? down.y + down.height : s.y + shelfHeight;
        int usedUp = fromBottom ? s.y + shelfHeight : up.y + up.height;
        if (usedDown + usedUp + 3 * kPadding > kSize) return false;
        if (fromBottom && usedUp + kPadding > kSize / 2) return false;
        x = s.penX + kPadding;
        y = fromBottom ? kSize - kPadding - s.y - h : s.y + kPadding;
        s.penX += w + kPadding;
        s.height = shelfHeight;
        (fromBottom ? up : down) = s;
        return true;
    }

    const Glyph* draw(const Font& font, Face& f, int pixels, std::uint16_t face, std::uint32_t glyph) {
        GlyphBitmap bitmap = font.rasterise(face, glyph, pixels);
        const int w = bitmap.width, h = bitmap.height;
        Glyph g{{0, 0, 0, 0}, {static_cast<float>(bitmap.left), static_cast<float>(bitmap.top)}};
        if (w > 0 && h > 0) {
            int x = 0, y = 0;
            if (!place(w, h, false, x, y)) {
                full = true;
                return nullptr;
            }
            rgba.resize(bitmap.coverage.size() * 4);
            for (std::size_t i = 0; i < bitmap.coverage.size(); ++i)
                rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255, rgba[i * 4 + 3] = bitmap.coverage[i];
            texture.setPixels({x, y, w, h}, rgba);
            g.bitmap = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
        }
        ++count;
        return &f.glyphs.emplace(keyOf(pixels, face, glyph), g).first->second;
    }

    // Writes `image` with its edge pixels repeated round it, so the cell proper starts at x+1, y+1.
    void copy(const Texture& image, int x, int y) {
        const int w = image.width(), h = image.height(), ow = w + 2, oh = h + 2;
        const auto& src = image.pixels();
        rgba.resize(static_cast<std::size_t>(ow) * oh * 4);
        for (int j = 0; j < oh; ++j) {
            int sy = std::clamp(j - 1, 0, h - 1);
            for (int i = 0; i < ow; ++i) {
                int sx = std::clamp(i - 1, 0, w - 1);
                std::copy_n(&src[(static_cast<std::size_t>(sy) * w + sx) * 4], 4, &rgba[(static_cast<std::size_t>(j) * ow + i) * 4]);
            }
        }
        texture.setPixels({x, y, ow, oh}, rgba);
    }
};

UiAtlas::UiAtlas() : impl_(std::make_unique<Impl>()) {}
UiAtlas::~UiAtlas() = default;

const UiAtlas::Glyph* UiAtlas::glyph(const Font& font, float pixelHeight, std::uint16_t face, std::uint32_t glyph) {
    Impl::Face& f = impl_->faces[&font];
    int pixels = std::clamp(static_cast<int>(std::lround(pixelHeight)), 1, 0xffff);
    auto it = f.glyphs.find(keyOf(pixels, face, glyph));
    if (it != f.glyphs.end()) return &it->second;
    if (impl_->full) return nullptr;
    return impl_->draw(font, f, pixels, face, glyph);
}

std::optional<Rect> UiAtlas::image(const Texture& image) {
    if (!image.smooth || image.width() > kMaxImageSide || image.height() > kMaxImageSide) return std::nullopt;
    auto it = impl_->images.find(image.serial());
    if (it != impl_->images.end()) {
        Impl::Copy& c = it->second;
        if (c.version != image.version()) {
            impl_->copy(image, static_cast<int>(c.cell.x) - 1, static_cast<int>(c.cell.y) - 1);
            c.version = image.version();
        }
        c.lastFrame = impl_->frame;
        return c.cell;
    }
    int x = 0, y = 0;
    if (impl_->full || !impl_->place(image.width() + 2, image.height() + 2, true, x, y)) {
        impl_->imagesRefused = true;
        return std::nullopt;
    }
    impl_->copy(image, x, y);
    Rect cell{static_cast<float>(x + 1), static_cast<float>(y + 1), static_cast<float>(image.width()),
              static_cast<float>(image.height())};
    impl_->images.emplace(image.serial(), Impl::Copy{cell, image.version(), impl_->frame});
    return cell;
}

Vec2 UiAtlas::whiteUv() const { return impl_->white; }

// Images refused for want of room while copies of ones no longer drawn hold it: the image
// half starts over (its area only). When every copy is still in use the refused ones keep
// their own textures, so a screen with more images than room does not copy them every frame.
void UiAtlas::beginFrame() {
    Impl& a = *impl_;
    const std::uint64_t last = a.frame++;
    if (a.full) {
        for (auto& [font, face] : a.faces) face.glyphs.clear();
        a.images.clear();
        a.texture.fill(Color{1, 1, 1, 0});
        a.start();
        return;
    }
    if (!a.imagesRefused) return;
    a.imagesRefused = false;
    bool stale = std::any_of(a.images.begin(), a.images.end(), [&](const auto& kv) { return kv.second.lastFrame < last; });
    if (!stale) return;
    // Only the rows the images took: glyphs may lie below the middle when images leave it free.
    const int rows = std::min(kSize, a.up.y + a.up.height + 2 * kPadding);
    a.images.clear();
    a.up = {};
    a.rgba.assign(static_cast<std::size_t>(kSize) * rows * 4, 0);
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) a.rgba[i] = a.rgba[i + 1] = a.rgba[i + 2] = 255;
    a.texture.setPixels({0, kSize - rows, kSize, rows}, a.rgba);
}

const Texture& UiAtlas::texture() const { return impl_->texture; }
std::size_t UiAtlas::size() const { return impl_->count; }

}  // namespace platform
