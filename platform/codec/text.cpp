// Base64 and lossy UTF-8 decoding.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/codec/codec.h"
#include "platform/codec/utf8.h"

namespace platform::codec {

namespace utf8 {

// The caller must pass pos < bytes.size(), because the lead byte is read unchecked. At least one
// byte is consumed on each call, so a loop over the input always ends.
char32_t next(std::string_view bytes, std::size_t& pos) {
    const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = at(pos++);
    if (lead < 0x80) return lead;

    // Well-formed sequences: the number of continuation bytes, and the range allowed for the
    // first of them (the others are always 80..BF).
    int extra = 0;
    // Only the first continuation byte has a narrowed range. E0 80 is refused because E0 raises
    // low to A0, and ED A0 because ED lowers high to 9F.
    std::uint8_t low = 0x80, high = 0xBF;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // no overlong forms
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return kReplacement;  // 80..C1 and F5..FF never start a sequence
    }
    // The loop's own step widens the range back to 80..BF, so the limits set for the lead byte
    // apply to the first pass alone.
    for (int i = 0; i < extra; ++i, low = 0x80, high = 0xBF) {
        // The byte that does not fit is left unread and becomes the lead of the next call: E2 41
        // gives kReplacement and then 'A'.
        if (pos >= bytes.size() || at(pos) < low || at(pos) > high) return kReplacement;
        // Each continuation byte adds six low bits. For E2 82 AC, cp goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (at(pos++) & 0x3F);
    }
    return cp;
}

// The size of cp alone picks the length, from one to four bytes; surrogates and values above
// U+10FFFF are not checked here, so the caller must keep them out. U+20AC becomes E2 82 AC.
void append(std::string& out, char32_t cp) {
    const auto put = [&](unsigned v) { out.push_back(static_cast<char>(v)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6)), put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12)), put(0x80 | ((cp >> 6) & 0x3F)), put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18)), put(0x80 | ((cp >> 12) & 0x3F)), put(0x80 | ((cp >> 6) & 0x3F)),
            put(0x80 | (cp & 0x3F));
    }
}

}  // namespace utf8

std::string decodeUtf8Lossy(std::string_view bytes) {
    std::string out;
    // A first estimate only: one bad byte becomes a three-byte kReplacement, so the result can
    // outgrow it.
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) utf8::append(out, utf8::next(bytes, pos));
    return out;
}

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet, so the two must change together. '=' also gives -1, which is how
// base64Decode refuses padding in the wrong place.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string base64Encode(const Bytes& data) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, data.size() - i);
        // The bytes fill the group from the top and absent ones stay zero. "Ma" makes 0x4D6100,
        // whose sextets 19, 22 and 4 give "TWE" and then one '='.
        std::uint32_t group = std::uint32_t{data[i]} << 16;
        if (n > 1) group |= std::uint32_t{data[i + 1]} << 8;
        if (n > 2) group |= data[i + 2];
        out.push_back(kAlphabet[(group >> 18) & 63]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        out.push_back(n > 1 ? kAlphabet[(group >> 6) & 63] : '=');
        out.push_back(n > 2 ? kAlphabet[group & 63] : '=');
    }
    return out;
}

Result<Bytes> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return fail("base64: length " + std::to_string(text.size()) + " is not a multiple of 4");
    std::size_t padding = 0;
    // The length is a multiple of 4 by now, so non-empty text has at least 4 characters and size()
    // - 2 is in range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

    Bytes out;
    out.reserve(text.size() / 4 * 3);
    const std::size_t dataChars = text.size() - padding;
    std::uint32_t group = 0;
    // Only the last one or two '=' are left out of the loop. In "A===" the one at offset 1 is
    // still reached and reported as invalid.
    for (std::size_t i = 0; i < dataChars; ++i) {
        const int v = sextet(text[i]);
        if (v < 0) return fail("base64: invalid character at offset " + std::to_string(i));
        group = (group << 6) | static_cast<std::uint32_t>(v);
        if (i % 4 == 3) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
        }
    }
    // Here group holds 12 bits: "TQ==" gives 0x4D0, and shifting out the 4 unused bits leaves
    // 0x4D. Requiring those bits to be zero means that each byte string has a single accepted
    // encoding.
    if (padding == 2) {  // 2 characters carry 1 byte and 4 unused bits
        if (group & 0x0F) return fail("base64: non-zero bits before the padding");
        out.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (padding == 1) {  // 3 characters carry 2 bytes and 2 unused bits
        if (group & 0x03) return fail("base64: non-zero bits before the padding");
        out.push_back(static_cast<std::uint8_t>(group >> 10));
        out.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return out;
}

}  // namespace platform::codec
