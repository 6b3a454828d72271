// The stored player record as the game reads it back: Base64, then Triple DES, then the JSON
// record. Each stage also takes the raw input, so the fuzzer reaches the JSON reader without
// having to find a valid cipher text; a record that reads must write and read back unchanged.
#include <string_view>

#include "fuzz/fuzz.h"
#include "game/save/game_data.h"
#include "platform/codec/codec.h"

namespace codec = platform::codec;

namespace {

void readRecord(std::string_view text) {
    auto record = codec::readRecordJson<GameData>(codec::decodeUtf8Lossy(text));
    if (!record) return;
    auto written = codec::writeRecordJson(*record);
    FUZZ_CHECK(written.ok());
    auto again = codec::readRecordJson<GameData>(*written);
    FUZZ_CHECK(again.ok() && *again == *record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const codec::Md5Digest key = codec::md5("fuzzing key");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto cipher = codec::base64Decode(text)) {
        FUZZ_CHECK(codec::base64Encode(*cipher) == text);  // the decoder is strict: one text per value
        if (auto plain = codec::tripleDesDecrypt(key, *cipher)) readRecord(*plain);
    }
    const codec::Bytes raw(data, data + size);
    if (auto plain = codec::tripleDesDecrypt(key, raw)) {
        auto cipher = codec::tripleDesEncrypt(key, *plain);
        FUZZ_CHECK(cipher.ok() && *cipher == raw);
    }
    readRecord(text);
    return 0;
}
