/*
 * Holds RGBA pixels in memory and records which parts changed, so that a consumer with an older
 * copy can refresh just those. Images come in through decode, which shrinks them to a size limit
 * before building the Texture. Each accepted edit raises version_: setPixels also remembers its
 * rectangle, while fill and setPixel mark the whole texture. A consumer keeps the version it last
 * took and passes it to staleArea. Once pixelsTaken has dropped the pixels of a gpuOnly texture,
 * edits do nothing and reads give a clear colour.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/render/texture_codec.h"

namespace platform {

namespace {

// Atomic, so textures made on different threads still get different numbers; counting starts at 1.
std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> counter{0};  // identity only; never read back as state
    return ++counter;
}

// Adding 0.5 rounds to nearest instead of down: 0.5 becomes 128. The clamp keeps the cast within a
// byte.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f); }

// Box-filters `src` down to w x h (each output pixel averages the source pixels it covers).
std::vector<std::uint8_t> shrink(const std::uint8_t* src, int sw, int sh, int w, int h) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Neighbouring ranges meet without gap or overlap: 5 rows into 2 gives rows 0-1 and 2-4.
        // Taking at least one row keeps the divisor n above zero.
        int y0 = y * sh / h, y1 = std::max(y0 + 1, (y + 1) * sh / h);
        for (int x = 0; x < w; ++x) {
            int x0 = x * sw / w, x1 = std::max(x0 + 1, (x + 1) * sw / w);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int k = 0; k < 4; ++k) sum[k] += src[(static_cast<std::size_t>(sy) * sw + sx) * 4 + k];
            unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            for (int k = 0; k < 4; ++k) out[(static_cast<std::size_t>(y) * w + x) * 4 + k] = static_cast<std::uint8_t>(sum[k] / n);
        }
    }
    return out;
}

}  // namespace

Texture::Texture(int width, int height, Color fill, std::string name)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4), name_(std::move(name)), serial_(nextSerial()) {
    // The parameter hides the method of the same name, hence this->.
    this->fill(fill);
}

// Takes the buffer as it is: it must hold width * height * 4 bytes, because pixel and setPixel
// index it by those dimensions.
Texture::Texture(int width, int height, std::vector<std::uint8_t> pixels, std::string name)
    : width_(width), height_(height), pixels_(std::move(pixels)), name_(std::move(name)), serial_(nextSerial()) {}

Result<std::shared_ptr<Texture>> Texture::decode(std::span<const std::uint8_t> bytes, const std::string& name, int maxSize,
                                                  int maxDeclared) {
    auto image = texture_codec::decode(bytes, name, std::clamp(maxDeclared, 1, kMaxDecodeSize), kMaxDecodePixels);
    if (!image) return fail(image.error());
    const int w = image->width, h = image->height;
    int cap = std::max(1, maxSize);
    int tw = w, th = h;
    // Only the longer side sets the scale, which keeps the proportions: 4000 x 1000 with a cap of
    // 1024 becomes 1024 x 256. The lower clamp leaves a very thin image at least one pixel across.
    if (w > cap || h > cap) {
        float s = static_cast<float>(cap) / static_cast<float>(std::max(w, h));
        tw = std::clamp(static_cast<int>(w * s + 0.5f), 1, cap);
        th = std::clamp(static_cast<int>(h * s + 0.5f), 1, cap);
    }
    // An image that already fits has its buffer moved, not copied.
    std::vector<std::uint8_t> pixels =
        (tw == w && th == h) ? std::move(image->rgba) : shrink(image->rgba.data(), w, h, tw, th);
    return std::shared_ptr<Texture>(new Texture(tw, th, std::move(pixels), name));
}

// The path doubles as the texture's name and, through decode, as the name given to the codec.
Result<std::shared_ptr<Texture>> Texture::load(const std::filesystem::path& file, int maxSize) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("image " + file.string() + ": cannot open the file");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes, file.string(), maxSize);
}

void Texture::pixelsTaken() const {
    if (!gpuOnly) return;
    pixels_.clear();
    // Clearing alone would keep the capacity; this asks for the memory back.
    pixels_.shrink_to_fit();
}

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return Color::clear();
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// A single pixel makes the whole texture stale for consumers, so setPixels suits small areas
// better.
void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = toByte(c.r), p[1] = toByte(c.g), p[2] = toByte(c.b), p[3] = toByte(c.a);
    changedWhole();
}

namespace {
constexpr std::size_t kAreasKept = 256;

// The result is a bounding box, so it can cover unchanged pixels: 2 x 2 areas at (0, 0) and (8, 8)
// unite to 10 x 10. Only a can be empty, as setPixels never stores an empty rectangle.
PixelRect unite(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// Consumers behind this version must take everything, so the recorded areas have no further use.
void Texture::changedWhole() {
    ++version_;
    wholeSince_ = version_;
    areas_.clear();
}

// A rectangle that sticks out is refused whole, not clipped, and leaves the version alone. Source
// rows are packed at rect.width * 4 bytes; extra bytes are ignored.
void Texture::setPixels(const PixelRect& rect, std::span<const std::uint8_t> rgba) {
    if (rect.empty() || rect.x < 0 || rect.y < 0 || rect.x + rect.width > width_ || rect.y + rect.height > height_ ||
        rgba.size() < static_cast<std::size_t>(rect.width) * rect.height * 4 || pixels_.empty())
        return;
    const std::size_t row = static_cast<std::size_t>(rect.width) * 4;
    for (int j = 0; j < rect.height; ++j)
        std::memcpy(&pixels_[(static_cast<std::size_t>(rect.y + j) * width_ + rect.x) * 4], &rgba[j * row], row);
    ++version_;
    if (areas_.size() == kAreasKept) {
        // Forget the older half: consumers that far behind take the whole texture.
        wholeSince_ = areas_[kAreasKept / 2 - 1].version;
        areas_.erase(areas_.begin(), areas_.begin() + kAreasKept / 2);
    }
    areas_.push_back({version_, rect});
}

// No value means the changes cannot be told, for a version too old or never reached; an empty
// rectangle means nothing changed. From version 5, areas at 6 and 7 are united and one at 5 is
// skipped.
std::optional<PixelRect> Texture::changedSince(std::uint64_t version) const {
    if (version < wholeSince_ || version > version_) return std::nullopt;
    PixelRect out;
    for (const AreaChange& a : areas_)
        if (a.version > version) out = unite(out, a.rect);
    return out;
}

// Here no value means up to date, unlike in changedSince, whose missing answer is turned into the
// full texture.
std::optional<PixelRect> staleArea(const Texture& texture, std::uint64_t have) {
    if (have == texture.version()) return std::nullopt;
    std::optional<PixelRect> area = texture.changedSince(have);
    if (!area || area->empty()) return PixelRect{0, 0, texture.width(), texture.height()};
    return area;
}

// Converted once, copied everywhere: atlases of a million pixels are filled at start-up.
void Texture::fill(Color c) {
    if (pixels_.empty()) return;
    const std::uint8_t rgba[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], rgba, 4);
    changedWhole();
}

Result<std::vector<std::uint8_t>> encodePng(int width, int height, std::span<const std::uint8_t> rgba) {
    return texture_codec::encodePng(width, height, rgba);
}

}  // namespace platform
