/*
 * Checks lossy UTF-8 decoding, which replaces ill-formed bytes by U+FFFD, and strict Base64. The
 * decoding runs on an MD5 digest used as key text and on a table of broken sequences. Base64 goes
 * from known vectors through every byte value to texts the decoder must refuse.
 */
#include <gtest/gtest.h>

#include "platform/codec/codec.h"

namespace codec = platform::codec;
using namespace std::string_literals;

namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

codec::Bytes bytesOf(std::string_view s) { return codec::Bytes(s.begin(), s.end()); }

}  // namespace

TEST(Utf8Lossy, DigestOfGameDataGivesTheSixteenCharacterKey) {
    const auto digest = codec::md5("gameData");
    // The size is passed along because the digest holds a zero byte, where a bare pointer would
    // end the text.
    const std::string key =
        codec::decodeUtf8Lossy(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
    // U+003E U+0040 FFFD U+004F U+0065 U+004B U+005D FFFD U+0013 U+0054 U+0049 U+0000 FFFD U+0053 FFFD FFFD
    const std::string expected = "\x3E\x40"s + R + "\x4F\x65\x4B\x5D"s + R + "\x13\x54\x49\x00"s + R + "\x53"s + R + R;
    // C2 opens a two-byte sequence but 4F cannot continue it, so C2 becomes one FFFD and 4F stays.
    // The s suffix keeps the zero byte in the expected text.
    EXPECT_EQ(key, expected);
}

TEST(Utf8Lossy, MaximalSubpartTable) {
    struct Case {
        std::string in, out;
    };
    // One FFFD replaces the longest start that could still become well-formed. E1 80 could, so it
    // gives one; A0 can never follow ED, so ED A0 80 gives three.
    const Case cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},  // well-formed kept
        {"\xE1\x80\x41", R + "A"},                  // truncated 3-byte: one FFFD for E1 80
        {"\xE2\x82", R},                            // cut off at the end
        {"\xC0\xAF", R + R},                        // overlong 2-byte
        {"\xE0\x80\xAF", R + R + R},                // overlong 3-byte: E0 needs A0..BF next
        {"\xED\xA0\x80", R + R + R},                // surrogate U+D800
        {"\xF4\x90\x80\x80", R + R + R + R},        // above U+10FFFF
        {"\xF5\x80\x80\x80", R + R + R + R},        // F5 never starts a sequence
        {"\xFF", R},
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",  // Unicode's own example
         "a" + R + R + R + "b" + R + "c" + R + R + "d"},
    };
    for (const auto& c : cases) EXPECT_EQ(codec::decodeUtf8Lossy(c.in), c.out) << c.in;
}

TEST(Base64, Rfc4648Vectors) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, text] : vectors) {
        EXPECT_EQ(codec::base64Encode(bytesOf(plain)), text);
        auto back = codec::base64Decode(text);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(*back, bytesOf(plain));
    }
}

TEST(Base64, RoundTripOfEveryByte) {
    codec::Bytes all;
    // The counter is an int, as a byte would wrap before reaching 256.
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    const std::string text = codec::base64Encode(all);
    // 256 bytes are 85 groups of three and one byte over, so 86 groups of 4 characters.
    EXPECT_EQ(text.size(), 344u);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    auto back = codec::base64Decode(text);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, all);
}

TEST(Base64, InvalidInputsFail) {
    // Besides wrong lengths, foreign characters and misplaced padding, "Zh==" and "Zm9=" fail
    // because the bits that padding leaves over are not zero; "Zg==" and "Zm8=" are the proper
    // forms.
    for (std::string_view bad : {"Zm9", "Zm9vY", "Zm9v\n", "Zm 9v", "Zm9*", "Z===", "====", "Zg=v", "=Zg=",
                                 "Zh==", "Zm9=", "Zm-_"})
        EXPECT_FALSE(codec::base64Decode(bad).ok()) << bad;
}
