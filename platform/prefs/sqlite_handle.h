// Owning handles for the SQLite objects behind the preference store; internal to platform/prefs.
#pragma once
#include <sqlite3.h>

#include <memory>

namespace platform::prefs_detail {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// An open database connection; closing it releases the store's lock.
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
// A compiled statement; must be released before the Database it came from.
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

}  // namespace platform::prefs_detail
