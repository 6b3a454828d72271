// UTF-8 stepping shared by the lossy decoder and the JSON string escaper (internal to this folder).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::codec::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// The code point that starts at bytes[pos], advancing pos past it. An ill-formed sequence gives
// kReplacement and advances past its maximal subpart: the lead byte and the continuation bytes
// that still fit a well-formed sequence, or a single byte that cannot start one.
char32_t next(std::string_view bytes, std::size_t& pos);

// Appends the UTF-8 form of a scalar value.
void append(std::string& out, char32_t cp);

}  // namespace platform::codec::utf8
