// Opening of the preference file: its lock, the check of its form and the creation of its
// table; internal to platform/prefs.
#pragma once
#include <filesystem>

#include "platform/core/result.h"
#include "platform/prefs/sqlite_handle.h"

namespace platform::prefs_detail {

// The one table of a preference file, as it is created and as an existing file must hold it.
inline constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key BLOB PRIMARY KEY, kind TEXT NOT NULL "
    "CHECK (kind IN ('int','float','string')), value)";

// Opens file as a preference store (creating it when absent or empty), locked for the life of
// the connection; fails without writing anything when the file is foreign or already held.
Result<Database> openStoreFile(const std::filesystem::path& file);
// A store of the same table that lives in memory only and is gone with its connection.
Result<Database> openMemoryStore();

}  // namespace platform::prefs_detail
