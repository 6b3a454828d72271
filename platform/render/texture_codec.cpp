/*
 * Image bytes are recognised by their leading signature and handed to libpng or libjpeg, both
 * asked for RGBA8 output. Each path reads the header first, passes the declared size through
 * checkSize, and only then allocates the pixel buffer and decodes into it. Library failures come
 * back as a failed Result with the library's own message. The JPEG path needs more care, as
 * libjpeg leaves on errors by longjmp: decodeJpeg owns the C++ objects, and runJpeg does the calls
 * that may jump. encodePng goes the other way, from pixels to PNG bytes.
 */
#include "platform/render/texture_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace platform::texture_codec {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint8_t kJpegSignature[3] = {0xff, 0xd8, 0xff};
// Progressive JPEGs may hold any number of scans; real ones have a dozen, a hostile one
// thousands that each cost a pass over the whole image.
constexpr int kMaxJpegScans = 100;

// The length is compared first, so input shorter than the signature is never read past its end.
bool startsWith(std::span<const std::uint8_t> bytes, const std::uint8_t* signature, std::size_t size) {
    return bytes.size() >= size && std::memcmp(bytes.data(), signature, size) == 0;
}

Error notAnImage(const std::string& name, std::size_t size) {
    return fail("image " + name + ": not a PNG or JPEG image (" + std::to_string(size) + " bytes)");
}

// The declared size, checked before any pixel memory is taken.
Status checkSize(const std::string& name, std::int64_t w, std::int64_t h, int maxSide, std::int64_t maxPixels) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    if (w <= 0 || h <= 0) return fail("image " + name + ": declares an empty size (" + size + ")");
    // The sides are tested before the area, so the 64-bit product is only formed from sides within
    // an int and cannot overflow.
    if (w > maxSide || h > maxSide || w * h > maxPixels)
        return fail("image " + name + ": image too large (" + size + "; at most " + std::to_string(maxSide) +
                    " pixels a side and " + std::to_string(maxPixels) + " pixels in all)");
    return {};
}

Result<Image> decodePng(std::span<const std::uint8_t> bytes, const std::string& name, int maxSide,
                        std::int64_t maxPixels) {
    png_image png;
    // libpng's simplified API expects a zeroed struct with its version set before the first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return fail("image " + name + ": cannot decode the PNG (" + png.message + ")");
    if (Status s = checkSize(name, png.width, png.height, maxSide, maxPixels); !s) {
        // Stopping between begin and finish leaves libpng's read state allocated, so it has to be
        // released here.
        png_image_free(&png);
        return fail(s.error());
    }
    // Choosing the format makes libpng convert palette, grey and 16-bit images to RGBA8. It must
    // be set before PNG_IMAGE_SIZE, which works out the buffer size from it.
    png.format = PNG_FORMAT_RGBA;
    Image image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr))  // frees on failure too
        return fail("image " + name + ": cannot decode the PNG (" + png.message + ")");
    return image;
}

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the
// one frame that set `jump`, whose locals are all plain C state.
struct JpegErrors {
    // Must stay the first member: libjpeg only knows a pointer to this part, and the handlers cast
    // it back to the whole JpegErrors.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegFail(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    // The text is formatted before the jump, while libjpeg's error details are at hand; decodeJpeg
    // then reads it from the job.
    errors->base.format_message(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}  // warnings (a corrupt but readable file) are not printed

// libjpeg calls this progress hook repeatedly while it works, which allows a decode to be stopped
// midway. Scan 100 still passes; scan 101 ends the decode through the same jump as any other
// error.
void jpegLimitScans(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxJpegScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d progressive scans", kMaxJpegScans);
        std::longjmp(errors->jump, 1);
    }
}

// One JPEG decode; kept apart from anything with a destructor, as longjmp skips them.
struct JpegJob {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    std::uint8_t* pixels = nullptr;  // set between the two phases, once the size is checked
    bool ok = false;
};

// Phase 1 reads the header only; phase 2 decodes into job.pixels. Returns false with
// job.errors.message on any error.
bool runJpeg(JpegJob& job, std::span<const std::uint8_t> bytes, int phase) {
    // setjmp returns 0 when called directly and nonzero when a handler jumps back. Each phase sets
    // it anew, because a jump target is valid only while the function that set it is still
    // running.
    if (setjmp(job.errors.jump)) return false;
    j_decompress_ptr cinfo = &job.cinfo;
    if (phase == 1) {
        // libjpeg keeps a pointer into `bytes` rather than a copy, so the same bytes must stay
        // alive through phase 2, which carries on from where the header ended.
        jpeg_mem_src(cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(cinfo, TRUE);
        return true;
    }
    // Reading the header sets a default output colour space, so this has to come after it and
    // before jpeg_start_decompress. This libjpeg-turbo format writes four bytes per pixel, with
    // alpha fully opaque.
    cinfo->out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(cinfo);
    // output_width is known only once decompression has started; with no scaling requested it
    // equals the image_width the buffer was sized from.
    const std::size_t stride = static_cast<std::size_t>(cinfo->output_width) * 4;
    while (cinfo->output_scanline < cinfo->output_height) {
        // jpeg_read_scanlines advances output_scanline itself, so each pass points at the next row
        // and the loop ends after the last one.
        JSAMPROW row = job.pixels + cinfo->output_scanline * stride;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

Result<Image> decodeJpeg(std::span<const std::uint8_t> bytes, const std::string& name, int maxSide,
                         std::int64_t maxPixels) {
    JpegJob job;
    // jpeg_create_decompress clears the struct but keeps err, so the error manager goes in before
    // it and the progress hook after it.
    job.cinfo.err = jpeg_std_error(&job.errors.base);
    job.errors.base.error_exit = jpegFail;
    job.errors.base.emit_message = jpegQuiet;
    job.errors.message[0] = '\0';
    jpeg_create_decompress(&job.cinfo);
    job.progress.progress_monitor = jpegLimitScans;
    job.cinfo.progress = &job.progress;
    std::string error;
    Image image;
    if (!runJpeg(job, bytes, 1)) {
        error = "image " + name + ": cannot decode the JPEG (" + job.errors.message + ")";
    } else if (Status s = checkSize(name, job.cinfo.image_width, job.cinfo.image_height, maxSide, maxPixels); !s) {
        error = s.error();
    } else {
        image.width = static_cast<int>(job.cinfo.image_width);
        image.height = static_cast<int>(job.cinfo.image_height);
        // The buffer is allocated here, between the phases, so that no vector is created in the
        // function that longjmp returns to.
        image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
        job.pixels = image.rgba.data();
        if (!runJpeg(job, bytes, 2)) error = "image " + name + ": cannot decode the JPEG (" + job.errors.message + ")";
    }
    // Reached on success and on every failure alike, which is why errors are collected in a string
    // instead of returned at once.
    jpeg_destroy_decompress(&job.cinfo);
    if (!error.empty()) return fail(error);
    return image;
}

}  // namespace

Result<Image> decode(std::span<const std::uint8_t> bytes, const std::string& name, int maxSide,
                     std::int64_t maxPixels) {
    // The content decides the format; `name` is used for error messages only, so a wrong file
    // extension does no harm.
    if (startsWith(bytes, kPngSignature, sizeof kPngSignature)) return decodePng(bytes, name, maxSide, maxPixels);
    if (startsWith(bytes, kJpegSignature, sizeof kJpegSignature)) return decodeJpeg(bytes, name, maxSide, maxPixels);
    return notAnImage(name, bytes.size());
}

Result<std::vector<std::uint8_t>> encodePng(int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
        return fail("PNG: " + std::to_string(width) + "x" + std::to_string(height) + " does not match " +
                    std::to_string(rgba.size()) + " bytes of pixels");
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no output buffer, this call only works out the number of bytes needed; the second call
    // writes them.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr))
        return fail(std::string("PNG: the encoder failed (") + png.message + ")");
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, rgba.data(), 0, nullptr))
        return fail(std::string("PNG: the encoder failed (") + png.message + ")");
    // The second call stores the number of bytes it really wrote in `size`, so the vector is cut
    // to match.
    out.resize(size);
    return out;
}

}  // namespace platform::texture_codec
