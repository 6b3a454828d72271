/*
 * Carries a record's JSON text into the preference store and back: encrypt, Base64, store under a
 * digest key, and the reverse on reading. Init must come first, since SetText and GetText share
 * the static `secret` and fail without it. HasKey and the deletes need only the digest key and
 * work before Init.
 */
#include "game/save/player_prefs_pro2.h"

using platform::fail;

void PlayerPrefsPro2::Init(std::string_view secretKey) { secret = platform::codec::md5(secretKey); }

// The raw digest bytes are decoded lossily into text, so the logical key cannot be recovered. Each
// access must go through here, and a change to this mapping would leave stored records unfindable.
std::string PlayerPrefsPro2::PreferenceKey(std::string_view key) {
    platform::codec::Md5Digest digest = platform::codec::md5(key);
    return platform::codec::decodeUtf8Lossy(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

platform::Status PlayerPrefsPro2::SetText(platform::PreferenceStore& store, std::string_view key, const std::string& json) {
    if (!secret) return fail("cannot store '" + std::string(key) + "': the encrypted store has no key yet");
    auto cipher = platform::codec::tripleDesEncrypt(*secret, json);
    if (!cipher) return fail("cannot encrypt '" + std::string(key) + "': " + cipher.error());
    // The cipher is binary, so Base64 makes it fit a string value.
    store.setString(PreferenceKey(key), platform::codec::base64Encode(*cipher));
    if (!store.lastError().empty()) return fail("cannot store '" + std::string(key) + "': " + store.lastError());
    return {};
}

platform::Result<std::string> PlayerPrefsPro2::GetText(platform::PreferenceStore& store, std::string_view key) {
    if (!secret) return fail("cannot read '" + std::string(key) + "': the encrypted store has no key yet");
    std::string stored = store.getString(PreferenceKey(key));
    if (!store.lastError().empty()) return fail("cannot read '" + std::string(key) + "': " + store.lastError());
    auto cipher = platform::codec::base64Decode(stored);
    if (!cipher) return fail("stored '" + std::string(key) + "' is not Base64: " + cipher.error());
    auto plain = platform::codec::tripleDesDecrypt(*secret, *cipher);
    // Each stage fails with its own message, so the log tells a damaged text from one that does
    // not decrypt.
    if (!plain) return fail("stored '" + std::string(key) + "' does not decrypt: " + plain.error());
    return platform::codec::decodeUtf8Lossy(*plain);
}

bool PlayerPrefsPro2::HasKey(platform::PreferenceStore& store, std::string_view key) {
    return store.hasKey(PreferenceKey(key));
}

void PlayerPrefsPro2::DeleteKey(platform::PreferenceStore& store, std::string_view key) {
    store.deleteKey(PreferenceKey(key));
}

void PlayerPrefsPro2::DeleteAll(platform::PreferenceStore& store) { store.deleteAll(); }
