// MD5 and two-key Triple DES through OpenSSL 3 EVP. Both algorithms are in the default provider
// ("MD5", "DES-EDE-ECB"), so no provider is loaded here.
#include <openssl/err.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "platform/codec/codec.h"

namespace platform::codec {

namespace {

// The first queued OpenSSL error as text; empties the thread's error queue.
std::string takeOpensslError() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown OpenSSL error";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// Runs DES-EDE-ECB with PKCS#7 over `in`; `encrypt` chooses the direction.
Result<Bytes> runTripleDes(const Md5Digest& key, const std::uint8_t* in, std::size_t size, bool encrypt) {
    const char* what = encrypt ? "triple DES encrypt: " : "triple DES decrypt: ";
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max() - 8))
        return fail(std::string(what) + "input too large");
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), EVP_des_ede_ecb(), key.data(), nullptr, encrypt ? 1 : 0, nullptr) != 1)
        return fail(what + takeOpensslError());
    Bytes out(size + 8);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in, static_cast<int>(size)) != 1)
        return fail(what + takeOpensslError());
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        ERR_clear_error();
        return fail(std::string(what) + "bad padding (wrong key or damaged cipher text)");
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace

Md5Digest md5(std::string_view data) {
    Md5Digest digest{};
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 || size != digest.size()) {
        // Only an OpenSSL without its default provider gets here; no digest can stand in.
        std::fprintf(stderr, "md5: %s\n", takeOpensslError().c_str());
        std::abort();
    }
    return digest;
}

Result<Bytes> tripleDesEncrypt(const Md5Digest& key, std::string_view plain) {
    return runTripleDes(key, reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size(), true);
}

Result<std::string> tripleDesDecrypt(const Md5Digest& key, const Bytes& cipher) {
    if (cipher.empty() || cipher.size() % 8 != 0)
        return fail("triple DES decrypt: cipher text length " + std::to_string(cipher.size()) +
                    " is not a positive multiple of 8");
    auto plain = runTripleDes(key, cipher.data(), cipher.size(), false);
    if (!plain) return fail(plain.error());
    return std::string(plain->begin(), plain->end());
}

}  // namespace platform::codec
