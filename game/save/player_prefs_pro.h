// PlayerPrefsPro: arrays, vectors and rectangles kept as single line-feed-joined texts in the
// preference store, with a registry of the keys written ("keys", "keyTypes"). The earlier
// release saved its progress this way; the game now only reads such saves.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/core.h"
#include "platform/prefs/prefs.h"

struct PrefsRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PrefsRect&) const = default;
};

class PlayerPrefsPro {
public:
    using Store = platform::PreferenceStore;

    // --- reads (no logging); a missing key gives the empty or zero value ---
    static std::vector<bool> GetBoolArray(Store& s, std::string_view key);
    // The first `count` elements of a bool array (fewer when the text holds fewer); the text
    // past them is never split, so an oversized stored value costs no more than its own bytes.
    static std::vector<bool> GetBoolArray(Store& s, std::string_view key, std::size_t count);
    // Fails on a piece that is not a decimal 32-bit integer.
    static platform::Result<std::vector<std::int32_t>> GetIntArray(Store& s, std::string_view key);
    // The first `count` pieces of an int array, each read on its own: empty where a piece is not
    // a decimal 32-bit integer, so one bad piece does not lose the others; split no further.
    static std::vector<std::optional<std::int32_t>> GetIntArrayEach(Store& s, std::string_view key, std::size_t count);
    static platform::Result<std::vector<float>> GetFloatArray(Store& s, std::string_view key);
    static std::vector<std::string> GetStringArray(Store& s, std::string_view key);
    static std::string GetString(Store& s, std::string_view key) { return s.getString(key); }
    static std::int32_t GetInt(Store& s, std::string_view key) { return s.getInt(key); }
    static float GetFloat(Store& s, std::string_view key) { return s.getFloat(key); }
    static bool GetBool(Store& s, std::string_view key) { return s.getInt(key) == 1; }
    static platform::Vec2 GetVector2(Store& s, std::string_view key);
    static platform::Vec3 GetVector3(Store& s, std::string_view key);
    static PrefsRect GetRect(Store& s, std::string_view key);
    static bool HasKey(Store& s, std::string_view key) { return s.hasKey(key); }
    static std::vector<std::string> GetAllKeys(Store& s) { return GetStringArray(s, "keys"); }
    static std::vector<std::string> GetAllKeyTypes(Store& s) { return GetStringArray(s, "keyTypes"); }

    // --- writes; false (with a log line) for the registry's own keys and empty arrays ---
    static bool SetString(Store& s, platform::Log& log, std::string_view key, std::string_view value);
    static bool SetInt(Store& s, platform::Log& log, std::string_view key, std::int32_t value);
    static bool SetFloat(Store& s, platform::Log& log, std::string_view key, float value);
    static bool SetBool(Store& s, platform::Log& log, std::string_view key, bool value);
    static bool SetStringArray(Store& s, platform::Log& log, std::string_view key, const std::vector<std::string>& values);
    static bool SetIntArray(Store& s, platform::Log& log, std::string_view key, const std::vector<std::int32_t>& values);
    static bool SetFloatArray(Store& s, platform::Log& log, std::string_view key, const std::vector<float>& values);
    static bool SetBoolArray(Store& s, platform::Log& log, std::string_view key, const std::vector<bool>& values);
    static bool SetVector2(Store& s, platform::Log& log, std::string_view key, platform::Vec2 value);
    static bool SetVector3(Store& s, platform::Log& log, std::string_view key, platform::Vec3 value);
    static bool SetRect(Store& s, platform::Log& log, std::string_view key, const PrefsRect& value);

    // Registers `key` with `type` unless it is registered already.
    static void AddKey(Store& s, std::string_view key, std::string_view type);
    // Removes the key and its registry entry; false when the store has no such key.
    static bool DeleteKey(Store& s, std::string_view key);

private:
    static bool Refused(platform::Log& log, std::string_view key, bool intSetter);
    static bool Finish(Store& s, std::string_view key, std::string_view type);
    static bool WriteText(Store& s, platform::Log& log, std::string_view key, const std::string& text, std::string_view type);
    template <class T, class Format>
    static bool WriteArray(Store& s, platform::Log& log, std::string_view key, const std::vector<T>& values,
                           std::string_view type, Format format);
    static std::vector<float> FloatsOf(Store& s, std::string_view key, std::size_t count);
};
