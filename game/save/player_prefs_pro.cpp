/*
 * Turns lists, vectors and rectangles into line-feed-joined text in a key-value store and parses
 * them back. Setters run in one order: reject the registry's own names, write the value, then let
 * Finish record the key and flush. The registry is itself two such joined texts, "keys" and
 * "keyTypes", matched by position. Readers differ in strictness: some fail as a whole, some give
 * an empty slot for a bad element, and the vector and rectangle readers fall back to zeros.
 */
#include "game/save/player_prefs_pro.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// The pieces between line feeds, the first `limit` of them at most: a caller that needs a few
// elements of a text of millions of line feeds pays for those few, not one string per piece.
std::vector<std::string> splitLines(const std::string& text,
                                    std::size_t limit = std::numeric_limits<std::size_t>::max()) {
    // An empty text still gives one empty piece, and a trailing line feed adds one: "1\n0\n"
    // splits into "1", "0" and "". Only a limit of 0 gives no pieces.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (pieces.size() < limit) {
        std::size_t nl = text.find('\n', start);
        // On the last piece nl is npos, so the length is larger than what remains and substr stops
        // at the end of the text.
        pieces.push_back(text.substr(start, nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return pieces;
}

// Reverses splitLines for pieces without a line feed; a piece that holds one reads back as two. No
// pieces and one empty piece both join to "", so callers with an empty list must not store the
// result.
std::string joinLines(const std::vector<std::string>& pieces) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += '\n';
        out += pieces[i];
    }
    return out;
}

// A fixed set of characters, so the result does not depend on the locale and negative char values
// are no problem, as they would be for std::isspace.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string trimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// A decimal 32-bit integer with optional surrounding white space and sign.
bool parseInt32(const std::string& piece, std::int32_t& out) {
    std::string t = trimmed(piece);
    std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    // Rejects blank text and a sign with no digits after it.
    if (i == t.size()) return false;
    // strtoll would stop quietly at the first other character and read "12x" as 12, so each
    // character is checked beforehand.
    for (std::size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    long long v = std::strtoll(t.c_str(), nullptr, 10);
    // 2147483647 passes and 2147483648 fails; `out` is written only after this check, so a failed
    // parse leaves it as it was.
    if (errno == ERANGE || v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

// Accepts whatever strtof reads to the very end, including exponents such as "1e5". Unlike
// parseInt32 it writes `out` before it knows the result, so callers must discard the value on
// false.
bool parseFloat(const std::string& piece, float& out) {
    std::string t = trimmed(piece);
    if (t.empty()) return false;
    char* end = nullptr;
    out = std::strtof(t.c_str(), &end);
    return end == t.c_str() + t.size();
}

// The game writes floats in the invariant form, up to 7 significant digits.
std::string floatText(float v) {
    // The longest result, such as "-1.234568e-38", fits easily. Digits past the seventh are
    // rounded away: 12345678 is stored as "1.234568e+07".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

}  // namespace

// --- reads ---

std::vector<std::string> PlayerPrefsPro::GetStringArray(Store& s, std::string_view key) {
    // Keeps a missing key (no elements) apart from a stored empty text (one empty element).
    if (!s.hasKey(key)) return {};
    return splitLines(s.getString(key));
}

std::vector<bool> PlayerPrefsPro::GetBoolArray(Store& s, std::string_view key) {
    return GetBoolArray(s, key, std::numeric_limits<std::size_t>::max());
}

std::vector<bool> PlayerPrefsPro::GetBoolArray(Store& s, std::string_view key, std::size_t count) {
    std::vector<bool> out;
    if (!s.hasKey(key)) return out;
    // Only the exact text "1" is true; there is no trimming here, so " 1" and "true" read as
    // false.
    for (const std::string& piece : splitLines(s.getString(key), count)) out.push_back(piece == "1");
    return out;
}

std::vector<std::optional<std::int32_t>> PlayerPrefsPro::GetIntArrayEach(Store& s, std::string_view key,
                                                                         std::size_t count) {
    std::vector<std::optional<std::int32_t>> out;
    if (!s.hasKey(key)) return out;
    for (const std::string& piece : splitLines(s.getString(key), count)) {
        std::int32_t v = 0;
        // A bad piece keeps its place, so later indexes still line up: "5\nx\n7" gives 5, empty,
        // 7.
        out.push_back(parseInt32(piece, v) ? std::optional<std::int32_t>(v) : std::nullopt);
    }
    return out;
}

// All or nothing: the first bad piece fails the whole read, and the message gives its zero-based
// index. A missing key succeeds with an empty list, while a stored empty text fails at element 0.
platform::Result<std::vector<std::int32_t>> PlayerPrefsPro::GetIntArray(Store& s, std::string_view key) {
    std::vector<std::int32_t> out;
    auto pieces = GetStringArray(s, key);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::int32_t v = 0;
        if (!parseInt32(pieces[i], v))
            return platform::fail("'" + std::string(key) + "' element " + std::to_string(i) + " \"" + pieces[i] +
                                  "\" is not a whole number");
        out.push_back(v);
    }
    return out;
}

// Follows the same all-or-nothing rule as GetIntArray, with parseFloat deciding what counts as a
// number.
platform::Result<std::vector<float>> PlayerPrefsPro::GetFloatArray(Store& s, std::string_view key) {
    std::vector<float> out;
    auto pieces = GetStringArray(s, key);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        float v = 0;
        if (!parseFloat(pieces[i], v))
            return platform::fail("'" + std::string(key) + "' element " + std::to_string(i) + " \"" + pieces[i] +
                                  "\" is not a number");
        out.push_back(v);
    }
    return out;
}

// The result has exactly `count` elements whatever is stored, so the vector and rectangle readers
// can index it unchecked. A wrong number of pieces or one bad piece gives zeros throughout: for
// two floats, "1\nx" gives 0, 0 and not 1, 0.
std::vector<float> PlayerPrefsPro::FloatsOf(Store& s, std::string_view key, std::size_t count) {
    auto pieces = GetStringArray(s, key);
    std::vector<float> out(count, 0.0f);
    if (pieces.size() != count) return out;
    for (std::size_t i = 0; i < count; ++i)
        if (!parseFloat(pieces[i], out[i])) return std::vector<float>(count, 0.0f);
    return out;
}

platform::Vec2 PlayerPrefsPro::GetVector2(Store& s, std::string_view key) {
    auto f = FloatsOf(s, key, 2);
    return {f[0], f[1]};
}

platform::Vec3 PlayerPrefsPro::GetVector3(Store& s, std::string_view key) {
    auto f = FloatsOf(s, key, 3);
    return {f[0], f[1], f[2]};
}

PrefsRect PlayerPrefsPro::GetRect(Store& s, std::string_view key) {
    auto f = FloatsOf(s, key, 4);
    return {f[0], f[1], f[2], f[3]};
}

// --- writes ---

bool PlayerPrefsPro::Refused(platform::Log& log, std::string_view key, bool intSetter) {
    // Setters ask this before touching the store, because a value written under either name would
    // replace the registry. `intSetter` changes only the first word of the log line.
    if (key != "keys" && key != "keyTypes") return false;
    log.write(std::string(intSetter ? "Keys" : "Key") +
              " \"keys\" and \"keyTypes\" hold the registry of all keys; please use another key.");
    return true;
}

// Called after the value is written, so one flush covers both the value and its registry entry. It
// returns true unconditionally, which lets setters return it as their own result.
bool PlayerPrefsPro::Finish(Store& s, std::string_view key, std::string_view type) {
    AddKey(s, key, type);
    s.flush();
    return true;
}

bool PlayerPrefsPro::WriteText(Store& s, platform::Log& log, std::string_view key, const std::string& text,
                               std::string_view type) {
    if (Refused(log, key, false)) return false;
    s.setString(key, text);
    return Finish(s, key, type);
}

template <class T, class Format>
bool PlayerPrefsPro::WriteArray(Store& s, platform::Log& log, std::string_view key, const std::vector<T>& values,
                                std::string_view type, Format format) {
    if (Refused(log, key, false)) return false;
    // An empty list would be stored as "" and read back as one blank element, so it is refused and
    // the old value under the key stays.
    if (values.empty()) {
        log.write("Values array empty.");
        return false;
    }
    std::vector<std::string> pieces;
    for (const auto& v : values) pieces.push_back(format(v));
    s.setString(key, joinLines(pieces));
    return Finish(s, key, type);
}

bool PlayerPrefsPro::SetString(Store& s, platform::Log& log, std::string_view key, std::string_view value) {
    return WriteText(s, log, key, std::string(value), "String");
}

bool PlayerPrefsPro::SetInt(Store& s, platform::Log& log, std::string_view key, std::int32_t value) {
    if (Refused(log, key, true)) return false;
    s.setInt(key, value);
    return Finish(s, key, "Int");
}

bool PlayerPrefsPro::SetFloat(Store& s, platform::Log& log, std::string_view key, float value) {
    if (Refused(log, key, false)) return false;
    s.setFloat(key, value);
    return Finish(s, key, "Float");
}

bool PlayerPrefsPro::SetBool(Store& s, platform::Log& log, std::string_view key, bool value) {
    if (Refused(log, key, false)) return false;
    // Stored as an integer, matching GetBool, which takes only 1 as true.
    s.setInt(key, value ? 1 : 0);
    return Finish(s, key, "Bool");
}

bool PlayerPrefsPro::SetStringArray(Store& s, platform::Log& log, std::string_view key,
                                    const std::vector<std::string>& values) {
    return WriteArray(s, log, key, values, "String Array", [](const std::string& v) { return v; });
}

bool PlayerPrefsPro::SetIntArray(Store& s, platform::Log& log, std::string_view key,
                                 const std::vector<std::int32_t>& values) {
    return WriteArray(s, log, key, values, "Int Array", [](std::int32_t v) { return std::to_string(v); });
}

bool PlayerPrefsPro::SetFloatArray(Store& s, platform::Log& log, std::string_view key, const std::vector<float>& values) {
    return WriteArray(s, log, key, values, "Float Array", floatText);
}

bool PlayerPrefsPro::SetBoolArray(Store& s, platform::Log& log, std::string_view key, const std::vector<bool>& values) {
    // Writes the same "1" that GetBoolArray compares against; other spellings would read back as
    // false.
    return WriteArray(s, log, key, values, "Bool Array", [](bool v) { return std::string(v ? "1" : "0"); });
}

bool PlayerPrefsPro::SetVector2(Store& s, platform::Log& log, std::string_view key, platform::Vec2 v) {
    return WriteText(s, log, key, joinLines({floatText(v.x), floatText(v.y)}), "Vector2");
}

bool PlayerPrefsPro::SetVector3(Store& s, platform::Log& log, std::string_view key, platform::Vec3 v) {
    return WriteText(s, log, key, joinLines({floatText(v.x), floatText(v.y), floatText(v.z)}), "Vector3");
}

bool PlayerPrefsPro::SetRect(Store& s, platform::Log& log, std::string_view key, const PrefsRect& r) {
    // The order x, y, width, height is part of the stored form, since GetRect picks the values by
    // position.
    return WriteText(s, log, key, joinLines({floatText(r.x), floatText(r.y), floatText(r.width), floatText(r.height)}),
                     "Rect");
}

// --- registry ---

void PlayerPrefsPro::AddKey(Store& s, std::string_view key, std::string_view type) {
    // Both lists are read in full and rewritten together, because the type of keys[i] is types[i].
    // With no registry yet both start empty, and the first key creates it.
    auto keys = GetStringArray(s, "keys");
    auto types = GetStringArray(s, "keyTypes");
    for (const auto& k : keys)
        if (k == key) return;
    keys.emplace_back(key);
    types.emplace_back(type);
    s.setString("keys", joinLines(keys));
    s.setString("keyTypes", joinLines(types));
}

bool PlayerPrefsPro::DeleteKey(Store& s, std::string_view key) {
    if (!s.hasKey(key)) return false;
    auto keys = GetStringArray(s, "keys");
    auto types = GetStringArray(s, "keyTypes");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != key) continue;
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
        // The type list may be shorter than the key list in a stored registry, so the matching
        // entry is erased only if it exists.
        if (i < types.size()) types.erase(types.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    // Joining an empty list would leave "" behind, which reads back as one blank key; removing
    // both entries makes the registry read as empty.
    if (keys.empty()) {
        s.deleteKey("keys");
        s.deleteKey("keyTypes");
    } else {
        s.setString("keys", joinLines(keys));
        s.setString("keyTypes", joinLines(types));
    }
    s.deleteKey(key);
    return true;
}
