// platform/codec — the byte and text codecs behind the encrypted save.
//
// Owns: the MD5 digest, the two-key Triple DES cipher (ECB, PKCS#7), strict standard Base64,
// lossy UTF-8 decoding (U+FFFD per maximal ill-formed subpart), and the compact record JSON:
// a writer with fixed escaping and a record reader/writer driven by each record's visit().
// Uses: platform/core (the result type), OpenSSL 3 libcrypto through EVP (default provider),
// nlohmann-json (only inside the .cpp files of this folder).
// Never touches: the preference store, scene objects, logging.
// Every function is stateless and may be called from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/result.h"

namespace platform::codec {

using Bytes = std::vector<std::uint8_t>;
using Md5Digest = std::array<std::uint8_t, 16>;

// MD5 of the bytes of `data`.
Md5Digest md5(std::string_view data);

// Two-key Triple DES, EDE with K1 = key[0..7], K2 = key[8..15], K3 = K1; ECB; PKCS#7 padding,
// so n plain bytes give (n / 8 + 1) * 8 cipher bytes. A fresh cipher context per call.
Result<Bytes> tripleDesEncrypt(const Md5Digest& key, std::string_view plain);
// Fails on a length that is not a positive multiple of 8 and on bad padding (what a wrong key gives).
Result<std::string> tripleDesDecrypt(const Md5Digest& key, const Bytes& cipher);

// Standard alphabet, '=' padding, no line breaks.
std::string base64Encode(const Bytes& data);
// Strict: no whitespace, length a multiple of 4, '=' only as the last one or two characters,
// and the unused bits before the padding must be zero.
Result<Bytes> base64Decode(std::string_view text);

// Decodes `bytes` as UTF-8 and returns well-formed UTF-8 text: each maximal ill-formed subpart
// (Unicode's recommended practice) becomes one U+FFFD; everything else, U+0000 included, is kept.
std::string decodeUtf8Lossy(std::string_view bytes);

// Compact JSON: no whitespace; members in the order written; strings escape '"', '\\', '<'
// (as \u003C), \b \t \n \f \r, and every other character outside U+0020..U+007E as \uXXXX in
// upper-case hex (a UTF-16 surrogate pair above U+FFFF). String input is UTF-8; an ill-formed
// sequence is written as \uFFFD. The first misuse (a value without a key inside an object, a key
// outside an object, an unbalanced end, nesting deeper than kMaxDepth) is kept and reported by
// finish(); later calls are ignored.
class CompactJsonWriter {
public:
    static constexpr int kMaxDepth = 25;  // objects and arrays together

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);
    void value(std::int32_t number);
    void value(bool flag);
    void value(const std::optional<std::string>& text);  // nullopt is written as null
    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }  // not the bool overload

    // The text, once exactly one complete top-level value has been written.
    Result<std::string> finish();

private:
    enum class Frame : std::uint8_t { Object, Array };
    bool beforeValue();  // separator and state checks; false once failed
    void open(Frame frame, char bracket);
    void close(Frame frame, char bracket);
    void setError(std::string message);

    std::string out_;
    std::vector<Frame> stack_;
    bool first_ = true;        // no member or element yet in the innermost container
    bool keyPending_ = false;  // a key was written and waits for its value
    bool done_ = false;        // the top-level value is complete
    std::optional<std::string> error_;
};

// --- Records ------------------------------------------------------------------------------
// A record type R is default-constructible and declares its members once, in stored order:
//   template <class V> void visit(V& v) { v("gold", gold); v("playerName", playerName); ... }
// Member types: std::int32_t, bool, std::optional<std::string> (nullopt = absent string),
// std::vector<std::int32_t>, std::vector<bool>.

namespace detail {

// One parsed JSON object; keeps the JSON library out of this header.
class JsonObjectReader {
public:
    // Fails unless `text` is exactly one well-formed JSON object.
    static Result<JsonObjectReader> parse(std::string_view text);
    JsonObjectReader(JsonObjectReader&&) noexcept;
    JsonObjectReader& operator=(JsonObjectReader&&) noexcept;
    ~JsonObjectReader();

    // Replaces `out` with member `name` when the object has it; leaves `out` alone when not.
    // Errors name the member (and the element of an array).
    Status read(std::string_view name, std::int32_t& out) const;
    Status read(std::string_view name, bool& out) const;
    Status read(std::string_view name, std::optional<std::string>& out) const;
    Status read(std::string_view name, std::vector<std::int32_t>& out) const;
    Status read(std::string_view name, std::vector<bool>& out) const;

private:
    struct Impl;
    explicit JsonObjectReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

template <class T>
inline constexpr bool kRecordMemberType =
    std::is_same_v<T, std::int32_t> || std::is_same_v<T, bool> ||
    std::is_same_v<T, std::optional<std::string>> || std::is_same_v<T, std::vector<std::int32_t>> ||
    std::is_same_v<T, std::vector<bool>>;

class RecordWriteVisitor {
public:
    explicit RecordWriteVisitor(CompactJsonWriter& writer) : writer_(writer) {}
    template <class T>
    void operator()(std::string_view name, const T& field) {
        static_assert(kRecordMemberType<T>, "unsupported record member type");
        writer_.key(name);
        if constexpr (std::is_same_v<T, std::vector<std::int32_t>> || std::is_same_v<T, std::vector<bool>>) {
            writer_.beginArray();
            for (auto element : field) writer_.value(static_cast<typename T::value_type>(element));
            writer_.endArray();
        } else {
            writer_.value(field);
        }
    }

private:
    CompactJsonWriter& writer_;
};

class RecordReadVisitor {
public:
    explicit RecordReadVisitor(const JsonObjectReader& reader) : reader_(reader) {}
    template <class T>
    void operator()(std::string_view name, T& field) {
        static_assert(kRecordMemberType<T>, "unsupported record member type");
        if (status_) status_ = reader_.read(name, field);
    }
    const Status& status() const { return status_; }

private:
    const JsonObjectReader& reader_;
    Status status_;
};

}  // namespace detail

// The compact JSON text of `record`: every member, in visit() order.
template <class R>
Result<std::string> writeRecordJson(R& record) {
    CompactJsonWriter writer;
    detail::RecordWriteVisitor visitor(writer);
    writer.beginObject();
    record.visit(visitor);
    writer.endObject();
    return writer.finish();
}

// A new R read from `text`: R is default-constructed, then each member of the text whose name
// matches a visited member exactly replaces that field (an array with exactly as many elements
// as the text holds); unknown members are ignored and missing ones keep their constructed value.
// On any error no record is returned. `text` must be well-formed UTF-8: decrypted bytes go
// through decodeUtf8Lossy first.
template <class R>
Result<R> readRecordJson(std::string_view text) {
    auto reader = detail::JsonObjectReader::parse(text);
    if (!reader) return fail(reader.error());
    R record{};
    detail::RecordReadVisitor visitor(*reader);
    record.visit(visitor);
    if (!visitor.status()) return fail(visitor.status().error());
    return record;
}

}  // namespace platform::codec
