/*
 * Checks MD5 against fixed digests and two-key triple DES against OpenSSL called directly. Keys
 * come from hashing a text: the 16 digest bytes serve as the DES keys K1 and K2. Cipher texts are
 * compared with a three-key run, round-tripped at lengths around the block size, then decrypted
 * with a wrong key or a bad length to check the errors.
 */
#include <openssl/evp.h>

#include <gtest/gtest.h>

#include "platform/codec/codec.h"

namespace codec = platform::codec;

namespace {

codec::Md5Digest keyOf(std::string_view text) { return codec::md5(text); }

// Three-key DES-EDE3-ECB under K1 K2 K1: what two-key EDE must equal.
codec::Bytes threeKeyEncrypt(const codec::Md5Digest& key, std::string_view plain) {
    std::uint8_t k1k2k1[24];
    std::copy(key.begin(), key.end(), k1k2k1);
    std::copy(key.begin(), key.begin() + 8, k1k2k1 + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // The default padding adds 1 to 8 bytes, so 8 spare bytes are enough for any length.
    codec::Bytes out(plain.size() + 8);
    int n = 0, last = 0;
    EXPECT_EQ(EVP_EncryptInit_ex2(ctx, EVP_des_ede3_ecb(), k1k2k1, nullptr, nullptr), 1);
    EXPECT_EQ(EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const std::uint8_t*>(plain.data()),
                                static_cast<int>(plain.size())),
              1);
    // Writes the padded last block behind the n bytes already there, so the true length is n +
    // last.
    EXPECT_EQ(EVP_EncryptFinal_ex(ctx, out.data() + n, &last), 1);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n + last));
    return out;
}

}  // namespace

TEST(Md5, GameDataDigest) {
    const codec::Md5Digest expected{0x3e, 0x40, 0xc2, 0x4f, 0x65, 0x4b, 0x5d, 0xb3,
                                    0x13, 0x54, 0x49, 0x00, 0xaf, 0x53, 0xb5, 0xf7};
    EXPECT_EQ(codec::md5("gameData"), expected);
    const codec::Md5Digest empty{0xd4, 0x1d, 0x8c, 0xd9, 0x8f, 0x00, 0xb2, 0x04,
                                 0xe9, 0x80, 0x09, 0x98, 0xec, 0xf8, 0x42, 0x7e};
    EXPECT_EQ(codec::md5(""), empty);
}

TEST(TripleDes, TwoKeyEqualsThreeKeyWithK3EqualK1) {
    const auto key = keyOf("QUOKKAWING");
    const std::string plain = R"({"gold":0,"playerName":null,"Weapon_Lv":[1,2,3]})";
    auto cipher = codec::tripleDesEncrypt(key, plain);
    ASSERT_TRUE(cipher.ok()) << cipher.error();
    EXPECT_EQ(*cipher, threeKeyEncrypt(key, plain));
}

TEST(TripleDes, RoundTripAndPaddedLength) {
    const auto key = keyOf("QUOKKAWING");
    // A length that fills its blocks gains a whole block of padding: 7 gives 8, but 8 gives 16 and
    // 0 gives 8.
    for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 16u, 4112u}) {
        const std::string plain(n, 'x');
        auto cipher = codec::tripleDesEncrypt(key, plain);
        ASSERT_TRUE(cipher.ok()) << cipher.error();
        EXPECT_EQ(cipher->size(), (n / 8 + 1) * 8) << n;
        auto back = codec::tripleDesDecrypt(key, *cipher);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(*back, plain);
    }
    // ECB without IV or salt: the same input gives the same cipher text.
    EXPECT_EQ(*codec::tripleDesEncrypt(key, "same"), *codec::tripleDesEncrypt(key, "same"));
}

TEST(TripleDes, WrongKeyAndBadLengthFail) {
    auto cipher = codec::tripleDesEncrypt(keyOf("QUOKKAWING"), "{\"gold\":100}");
    ASSERT_TRUE(cipher.ok());
    // ECB carries no checksum, so a wrong key is noticed by the padding of the last block. Another
    // pair of texts could decrypt to valid padding by chance.
    auto wrong = codec::tripleDesDecrypt(keyOf("OTHERKEY"), *cipher);
    ASSERT_FALSE(wrong.ok());
    EXPECT_NE(wrong.error().find("padding"), std::string::npos) << wrong.error();

    codec::Bytes cut(cipher->begin(), cipher->end() - 1);
    auto bad = codec::tripleDesDecrypt(keyOf("QUOKKAWING"), cut);
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("multiple of 8"), std::string::npos) << bad.error();
    // Zero is a multiple of 8, yet even an empty text encrypts to one block.
    EXPECT_FALSE(codec::tripleDesDecrypt(keyOf("QUOKKAWING"), {}).ok());
}
