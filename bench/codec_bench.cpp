#include <benchmark/benchmark.h>

#include "platform/codec/codec.h"

namespace codec = platform::codec;

// One save's worth of work after the JSON text exists: key digest, encrypt, Base64.
static void BM_EncryptAndBase64_4KB(benchmark::State& state) {
    const std::string text(4112, 'a');  // the size of a freshly constructed record's text
    for (auto _ : state) {
        auto cipher = codec::tripleDesEncrypt(codec::md5("QUOKKAWING"), text);
        std::string stored = codec::base64Encode(*cipher);
        benchmark::DoNotOptimize(stored);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_EncryptAndBase64_4KB);
