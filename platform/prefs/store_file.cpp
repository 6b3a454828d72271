#include "platform/prefs/store_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <string_view>

namespace platform::prefs_detail {
namespace {

namespace fs = std::filesystem;

enum class Form { Empty, Store, Foreign };

std::string quoted(const fs::path& file) {
    std::string text = "\"";
    text += file.string();
    text += '"';
    return text;
}

Error sqliteFailure(std::string_view action, const fs::path& file, sqlite3* db) {
    return fail("prefs: could not " + std::string(action) + " " + quoted(file) + ": " +
                sqlite3_errmsg(db));
}

Error notAStore(const fs::path& file, std::string_view why) {
    return fail("prefs: " + quoted(file) + " is not a Scopehunt preference file (" +
                std::string(why) + "); it was left as it is");
}

Error damaged(const fs::path& file, std::string_view why) {
    return fail("prefs: " + quoted(file) + " is damaged (" + std::string(why) +
                "); it was left as it is");
}

// What stops this process (its effective user) using `path` in `mode`, said after the thing's
// name: `denied` plus "(permission denied)", or a read-only file system; empty when nothing
// does, or when what fails is not a permission.
std::string denial(const fs::path& path, int mode, std::string_view denied) {
    if (faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0) return std::string();
    if (errno == EROFS) return "is on a read-only file system";
    if (errno == EACCES || errno == EPERM) return std::string(denied) + " (permission denied)";
    return std::string();
}

// Why this user cannot keep a store at `file`, naming the folder or file to fix; empty when
// permissions are not the cause. SQLite says only "disk I/O error" or "unable to open database
// file" for all of these. The folder must take new files: the journal files live beside the store.
std::string accessProblem(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::pair<int, const char*> folderNeeds[] = {{X_OK, "may not be entered by this user"},
                                                       {W_OK, "is read-only for this user"}};
    for (const auto& [mode, denied] : folderNeeds)
        if (std::string why = denial(folder, mode, denied); !why.empty())
            return "the folder " + quoted(folder) + " " + why;
    const std::pair<int, const char*> fileNeeds[] = {{R_OK, "may not be read by this user"},
                                                     {W_OK, "is read-only for this user"}};
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path part = file.string() + suffix;
        std::error_code absent;
        if (!fs::exists(part, absent)) continue;
        const std::string subject = *suffix ? "its journal file " + quoted(part) : std::string("it");
        for (const auto& [mode, denied] : fileNeeds)
            if (std::string why = denial(part, mode, denied); !why.empty()) return subject + " " + why;
    }
    return std::string();
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Takes the write lock and keeps it until the connection closes: a second running copy of the
// game must be turned away at open, not find its saves interleaved with ours.
// A file with nothing in it yet is put in write-ahead logging before the lock is taken, so that
// its table goes in with the lock's transaction, appended to the log: one commit, and the syncs
// of one checkpoint when the game closes, instead of a rollback journal's four syncs for each
// step of the set-up. The switch itself writes the empty file's first page without syncing:
// the page replaces nothing, and a file cut short there still holds nothing (or a whole
// header, as disks write sectors whole) and is made again at the next start. A file that
// already holds something is only read until its form is known.
Status lock(sqlite3* db, const fs::path& file, bool fresh) {
    sqlite3_busy_timeout(db, 0);  // the other copy will not let go; waiting only delays the message
    // The page size only takes hold on a file without pages, and the first read fixes it.
    if (exec(db, "PRAGMA locking_mode=EXCLUSIVE") != SQLITE_OK ||
        exec(db, "PRAGMA page_size=8192") != SQLITE_OK)
        return sqliteFailure("set up", file, db);
    if (fresh) {
        if (exec(db, "PRAGMA synchronous=OFF") != SQLITE_OK) return sqliteFailure("set up", file, db);
        exec(db, "PRAGMA journal_mode=WAL");  // held by another copy this fails; the lock below says so
        if (exec(db, "PRAGMA synchronous=NORMAL") != SQLITE_OK) return sqliteFailure("set up", file, db);
    }
    switch (exec(db, "BEGIN EXCLUSIVE")) {
        case SQLITE_OK: return Status::success();
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return fail("prefs: " + quoted(file) +
                        " is in use by another running copy of Scopehunt");
        case SQLITE_NOTADB: return notAStore(file, "it is not an SQLite database");
        default: return sqliteFailure("lock", file, db);
    }
}

// Whether nothing is stored in the file yet (absent, or of no length).
bool holdsNothing(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec || size == 0;
}

// Whether the locked file is new, one of ours, or something else that must be left alone.
Result<Form> readForm(sqlite3* db, const fs::path& file) {
    static constexpr const char* kCount =
        "SELECT count(*), total(type = 'table' AND name = 'prefs' AND sql = ?1)"
        " + total(type = 'index' AND name = 'sqlite_autoindex_prefs_1') FROM sqlite_schema";
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, kCount, -1, &raw, nullptr);
    Statement count(raw);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(raw, 1, kCreateTable, -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_step(raw);
    if (rc == SQLITE_NOTADB) return notAStore(file, "it is not an SQLite database");
    if (rc == SQLITE_CORRUPT) return damaged(file, sqlite3_errmsg(db));
    if (rc != SQLITE_ROW) return sqliteFailure("read the tables of", file, db);
    const int objects = sqlite3_column_int(raw, 0);
    const int ours = sqlite3_column_int(raw, 1);
    if (objects == 0) return Form::Empty;
    return objects == 2 && ours == 2 ? Form::Store : Form::Foreign;
}

// Reads every page of the store once: a damaged page found now stops the game with one line,
// instead of turning into missing keys and failed saves in the middle of play.
Status checkPages(sqlite3* db, const fs::path& file) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &raw, nullptr);
    Statement check(raw);
    if (rc == SQLITE_OK) rc = sqlite3_step(raw);
    if (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB) return damaged(file, sqlite3_errmsg(db));
    if (rc != SQLITE_ROW) return sqliteFailure("check the pages of", file, db);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    const std::string_view text = verdict ? verdict : "no verdict";
    if (text != "ok") return damaged(file, text);
    return Status::success();
}

// Write-ahead logging keeps each set a short append that survives a kill of the game.
bool inWal(sqlite3* db, const char* pragma) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, pragma, -1, &raw, nullptr);
    Statement journal(raw);
    if (rc == SQLITE_OK) rc = sqlite3_step(raw);
    const auto* mode = rc == SQLITE_ROW ? sqlite3_column_text(raw, 0) : nullptr;
    return mode != nullptr && std::string_view(reinterpret_cast<const char*>(mode)) == "wal";
}

// Gives a new file its table, ends the check and sets the journal up (a fresh file is in
// write-ahead logging already, so its table goes in with the check's transaction).
Status prepare(sqlite3* db, const fs::path& file, Form form, bool fresh) {
    const bool create = form == Form::Empty;
    if (fresh && create && exec(db, kCreateTable) != SQLITE_OK)
        return sqliteFailure("create the table in", file, db);
    if (exec(db, "COMMIT") != SQLITE_OK) return sqliteFailure("finish the check of", file, db);
    if (!inWal(db, fresh ? "PRAGMA journal_mode" : "PRAGMA journal_mode=WAL"))
        return sqliteFailure("switch to write-ahead logging", file, db);
    if (exec(db, "PRAGMA synchronous=NORMAL") != SQLITE_OK)
        return sqliteFailure("set up", file, db);
    if (!fresh && create && exec(db, kCreateTable) != SQLITE_OK)
        return sqliteFailure("create the table in", file, db);
    return Status::success();
}

// Opens, locks, checks and prepares file as a store.
Result<Database> openLocked(const fs::path& file) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) return sqliteFailure("open", file, raw);
    const bool fresh = holdsNothing(file);
    if (Status locked = lock(raw, file, fresh); !locked) return fail(locked.error());
    Result<Form> form = readForm(raw, file);
    if (!form) return fail(form.error());
    if (*form == Form::Foreign)
        return notAStore(file, "it holds other tables, or another form of the prefs table");
    if (*form == Form::Store)
        if (Status whole = checkPages(raw, file); !whole) return fail(whole.error());
    if (Status ready = prepare(raw, file, *form, fresh); !ready) return fail(ready.error());
    return db;
}

}  // namespace

Result<Database> openStoreFile(const fs::path& file) {
    Result<Database> db = openLocked(file);
    if (db) return db;
    const std::string problem = accessProblem(file);
    if (problem.empty()) return fail(db.error());
    return fail("prefs: cannot keep the preferences in " + quoted(file) + ": " + problem);
}

Result<Database> openMemoryStore() {
    const fs::path name = ":memory:";
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) return sqliteFailure("open", name, raw);
    if (exec(raw, kCreateTable) != SQLITE_OK) return sqliteFailure("create the table in", name, raw);
    return db;
}

}  // namespace platform::prefs_detail
