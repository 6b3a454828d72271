// PNG and JPEG decoding and PNG encoding for textures; internal to platform/render. Only these
// two formats are read, each by the library made for it (libpng, libjpeg-turbo), and the size
// an image declares is checked before a single pixel is decoded.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace platform::texture_codec {

// Decoded pixels: RGBA8, row-major, first row at the top.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Decodes PNG or JPEG bytes whose sides are each at most maxSide and whose area is at most
// maxPixels; `name` goes into every error. Fails on anything else, never reads out of bounds.
Result<Image> decode(std::span<const std::uint8_t> bytes, const std::string& name, int maxSide,
                     std::int64_t maxPixels);

// PNG bytes of width x height RGBA8 pixels.
Result<std::vector<std::uint8_t>> encodePng(int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace platform::texture_codec
