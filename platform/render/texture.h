// Textures: RGBA8 pixels kept on the CPU (so headless runs and tests see them) and uploaded
// to the GPU by the renderer's backend whenever their version changes. Made from PNG or
// JPEG bytes (files, downloads) or drawn in code (crosshair, scope overlay, particle dots).
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/result.h"

namespace platform {

// Largest side a texture keeps; bigger images are scaled down to fit (phone GPUs stop at 4096).
inline constexpr int kMaxTextureSize = 4096;
// Largest side an encoded image may declare; anything beyond is refused before decoding.
inline constexpr int kMaxDecodeSize = 16384;
// Largest area an encoded image may declare (an 8192 x 8192 photo, 256 MB of pixels).
inline constexpr std::int64_t kMaxDecodePixels = std::int64_t{8192} * 8192;

// A block of a texture's pixels: left, top, width, height, in pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
    constexpr bool empty() const { return width <= 0 || height <= 0; }
};

class Texture {
public:
    // A texture of `width` x `height` pixels, all `fill`.
    Texture(int width, int height, Color fill = Color::clear(), std::string name = "texture");

    // Decodes PNG or JPEG bytes (nothing else); a declared size with an empty side or over
    // `maxDeclared` (at most kMaxDecodeSize) or kMaxDecodePixels is refused before decoding ("image
    // too large"). Images larger than `maxSize` on a side are scaled down to fit.
    static Result<std::shared_ptr<Texture>> decode(std::span<const std::uint8_t> bytes, const std::string& name,
                                                   int maxSize = kMaxTextureSize, int maxDeclared = kMaxDecodeSize);
    // Reads and decodes an image file.
    static Result<std::shared_ptr<Texture>> load(const std::filesystem::path& file, int maxSize = kMaxTextureSize);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    // Row-major RGBA8, first row at the top of the image.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    Color pixel(int x, int y) const;
    // Sets one pixel; out-of-range coordinates are ignored.
    void setPixel(int x, int y, Color c);
    void fill(Color c);
    // Copies a block of RGBA8 rows (`rect.width` pixels each, first row at the top) to `rect`,
    // which must lie inside the texture; one change, remembered by its area.
    void setPixels(const PixelRect& rect, std::span<const std::uint8_t> rgba);
    // Bumped on every change so the GPU copy follows.
    std::uint64_t version() const { return version_; }
    // The area holding every change made after `version` (empty when there is none), while the
    // texture still knows them by area; nothing when the whole texture must be taken again
    // (setPixel and fill change it as a whole, and only recent areas are kept).
    std::optional<PixelRect> changedSince(std::uint64_t version) const;
    // Distinguishes textures for caches that outlive them.
    std::uint64_t serial() const { return serial_; }
    // Smooth (linear) or blocky (nearest) sampling.
    bool smooth = true;
    // Smooth sampling through a chain of smaller copies (for textures drawn far smaller than
    // they are); off for atlases, whose neighbouring cells would bleed into one another.
    bool mipmaps = true;
    // The GPU copy is to be the only one (a texture nothing reads back, drawn once and kept):
    // once a GPU backend holds every pixel, the pixels here are dropped. Headless, with no GPU
    // copy, they stay.
    bool gpuOnly = false;
    // Called by a GPU backend whose copy holds every pixel: drops them when gpuOnly. Then
    // pixels() is empty, pixel() reads clear and changes are ignored.
    void pixelsTaken() const;
    // Whether the pixels are here to be sent.
    bool hasPixels() const { return !pixels_.empty(); }
    // Reads empty once the texture is gone: a GPU copy whose texture dropped its pixels cannot
    // be made again, so it is kept while the texture lives, and no longer.
    std::weak_ptr<const void> lifetime() const { return life_; }

private:
    Texture(int width, int height, std::vector<std::uint8_t> pixels, std::string name);
    int width_, height_;
    // Mutable as the staging copy for the GPU: a gpuOnly texture gives it up once sent.
    mutable std::vector<std::uint8_t> pixels_;
    std::shared_ptr<const char> life_ = std::make_shared<const char>(0);
    std::string name_;
    void changedWhole();
    std::uint64_t version_ = 1;
    std::uint64_t serial_;
    // Changes made by area since wholeSince_, oldest first.
    struct AreaChange {
        std::uint64_t version;
        PixelRect rect;
    };
    std::vector<AreaChange> areas_;
    std::uint64_t wholeSince_ = 1;
};

// What a copy of `texture` that last took version `have` must take to catch up: nothing when it
// is current, else the area changed since then, or the whole texture when only that will do
// (a copy that never took any, or changes too old to be known by area).
std::optional<PixelRect> staleArea(const Texture& texture, std::uint64_t have);

// Encodes RGBA8 pixels (first row at the top) as PNG bytes.
Result<std::vector<std::uint8_t>> encodePng(int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace platform
