// PlayerPrefsPro2: whole objects kept in the preference store where a player who opens the
// store can neither read nor edit them — compact JSON, Triple DES under a key derived from a
// key string, Base64 — under a preference key that is the MD5 digest of the caller's key.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/codec/codec.h"
#include "platform/prefs/prefs.h"

class PlayerPrefsPro2 {
public:
    // Derives the cipher key from `secretKey`; must run before SetClass and GetClass.
    static void Init(std::string_view secretKey);
    // Forgets the cipher key, as before the first Init of a run.
    static void Forget() { secret.reset(); }
    static bool IsInitialised() { return secret.has_value(); }

    // Stores `value` under `key`, replacing what was there.
    template <class T>
    static platform::Status SetClass(platform::PreferenceStore& store, std::string_view key, T& value) {
        auto text = platform::codec::writeRecordJson(value);
        if (!text) return platform::fail("cannot write '" + std::string(key) + "': " + text.error());
        return SetText(store, key, *text);
    }
    // A new T read from what is stored under `key`; fails without touching anything.
    template <class T>
    static platform::Result<T> GetClass(platform::PreferenceStore& store, std::string_view key) {
        auto text = GetText(store, key);
        if (!text) return platform::fail(text.error());
        auto record = platform::codec::readRecordJson<T>(*text);
        if (!record) return platform::fail("stored '" + std::string(key) + "' is not a readable record: " + record.error());
        return std::move(*record);
    }
    static bool HasKey(platform::PreferenceStore& store, std::string_view key);
    static void DeleteKey(platform::PreferenceStore& store, std::string_view key);
    // Empties the whole preference store, plain keys included.
    static void DeleteAll(platform::PreferenceStore& store);

    // The preference key for a logical key: its MD5 digest decoded as UTF-8 text.
    static std::string PreferenceKey(std::string_view key);

private:
    static platform::Status SetText(platform::PreferenceStore& store, std::string_view key, const std::string& json);
    static platform::Result<std::string> GetText(platform::PreferenceStore& store, std::string_view key);
    static inline std::optional<platform::codec::Md5Digest> secret;
};
