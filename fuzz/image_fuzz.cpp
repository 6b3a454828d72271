// Images, as downloads and texture files reach the texture loader: anything that decodes has
// the size it declares (scaled to the small cap used here) and a full set of pixels.
#include <span>

#include "fuzz/fuzz.h"
#include "platform/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int kCap = 64;  // small, so the shrink step runs on most images that decode
    auto texture = platform::Texture::decode(std::span<const std::uint8_t>(data, size), "fuzz", kCap);
    if (!texture) return 0;
    const platform::Texture& t = **texture;
    FUZZ_CHECK(t.width() >= 1 && t.height() >= 1 && t.width() <= kCap && t.height() <= kCap);
    FUZZ_CHECK(t.pixels().size() == static_cast<std::size_t>(t.width()) * t.height() * 4);
    return 0;
}
