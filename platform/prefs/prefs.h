// The game's key-value preference store: integer, float and string values under byte-string
// keys, kept in one SQLite file ("prefs.sqlite") in the game's data directory. Keys are raw
// bytes (the save record's key is an MD5 digest decoded as text, so it holds U+0000 and control
// characters) and are stored exactly.
// Owns: that file and its form.
// Uses: SQLite, platform/core (the result type), and the file system's permissions (to say which
// folder or file this user may not write when an open fails), and nothing else.
// Never touches: any other file, nor anything the game saves by other means.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace platform {

// One open preference file, locked against other running copies of the game for as long as it
// lives; its pages are checked when it opens, so a damaged file is refused there. Reads of
// missing keys give the default; failures never throw and are kept in lastError(), so a caller
// that must tell a failed read from a missing key checks it after the read.
class PreferenceStore {
public:
    // Opens (creating the directory and the file if absent) the store in dataDir; fails, naming
    // the file and leaving it as it is, when it is not a preference store, has damaged pages, or
    // another copy of the game holds it.
    static Result<std::unique_ptr<PreferenceStore>> open(const std::filesystem::path& dataDir);
    // A store of the same form kept in memory only (file() reads ":memory:"): what an engine
    // runs on when it was given no store file; nothing outlives it.
    static Result<std::unique_ptr<PreferenceStore>> inMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The int under key; 0 when the key is missing or holds another kind. A wider stored
    // integer saturates at the int32 range.
    int32_t getInt(std::string_view key) const;
    // The float under key; 0.0f when the key is missing or holds another kind.
    float getFloat(std::string_view key) const;
    // The string under key (any bytes); "" when the key is missing or holds another kind.
    std::string getString(std::string_view key) const;

    // Stores v under key as an int, replacing any kind; survives a kill of the game once returned.
    void setInt(std::string_view key, int32_t v);
    // Stores v under key as a float, replacing any kind; survives a kill of the game once returned.
    void setFloat(std::string_view key, float v);
    // Stores v (any bytes) as a string, replacing any kind; survives a kill once returned.
    void setString(std::string_view key, std::string_view v);

    // The stored kind and value of key, exactly as kept, as one byte string ("kind", NUL, the
    // value's bytes): tells stored contents apart whatever their kind; none when missing.
    std::optional<std::string> storedForm(std::string_view key) const;
    // Copies key's kind and value exactly to `copy`; fails (writing nothing) when key is missing,
    // copy already holds a value, or the write fails.
    Status copyKey(std::string_view key, std::string_view copy);

    // Whether key holds a value of any kind.
    bool hasKey(std::string_view key) const;
    // Removes key and its value; a missing key is not an error.
    void deleteKey(std::string_view key);
    // Removes every key.
    void deleteAll();

    // Asks for everything set so far to reach permanent storage in the main file, so it also
    // survives a power cut (a set alone is only safe from a kill or crash of the game).
    void flush();

    // The store's file, for logs and messages.
    const std::filesystem::path& file() const;
    // What the last operation failed at, naming the file; empty when it succeeded.
    const std::string& lastError() const;

private:
    struct Connection;

    PreferenceStore(std::filesystem::path file, std::unique_ptr<Connection> connection);
    // Keeps the outcome of one operation (on key, when it has one) in lastError_.
    void note(bool ok, std::string_view action, std::optional<std::string_view> key) const;

    std::filesystem::path file_;
    std::unique_ptr<Connection> connection_;
    mutable std::string lastError_;  // reads are const but must still report a failed disk read
};

}  // namespace platform
