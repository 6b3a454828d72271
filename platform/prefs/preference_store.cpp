#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_handle.h"
#include "platform/prefs/store_file.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using prefs_detail::Database;
using prefs_detail::Statement;

constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kString = "string";

// SQLite binds a null pointer as NULL; an empty key or string must stay a zero-length value,
// or every empty key would be a distinct row that no lookup finds.
const char* bytes(std::string_view s) {
    return s.empty() ? "" : s.data();
}

// Control and non-ASCII bytes as \xNN, so a binary key keeps a log line on one readable line.
std::string printable(std::string_view key) {
    std::string out;
    for (const unsigned char c : key) {
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
            out += static_cast<char>(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    return out;
}

// One use of a kept statement on a key. Leaves the statement reset and unbound on exit, so the
// next call finds it ready and none of the views bound here outlives the call.
class Run {
public:
    Run(sqlite3_stmt* statement, std::string_view key) : statement_(statement) {
        bind(sqlite3_bind_blob64(statement_, 1, bytes(key), key.size(), SQLITE_STATIC));
    }
    ~Run() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    Run& text(int index, std::string_view v) {
        bind(
            sqlite3_bind_text64(statement_, index, bytes(v), v.size(), SQLITE_STATIC, SQLITE_UTF8));
        return *this;
    }
    Run& blob(int index, std::string_view v) {
        bind(sqlite3_bind_blob64(statement_, index, bytes(v), v.size(), SQLITE_STATIC));
        return *this;
    }
    Run& integer(int index, int32_t v) {
        bind(sqlite3_bind_int(statement_, index, v));
        return *this;
    }
    Run& real(int index, double v) {
        bind(sqlite3_bind_double(statement_, index, v));
        return *this;
    }
    // Steps once; a failed binding fails the step instead of running with a NULL in its place.
    int step() { return bound_ == SQLITE_OK ? sqlite3_step(statement_) : bound_; }
    sqlite3_stmt* statement() const { return statement_; }

private:
    void bind(int rc) {
        if (bound_ == SQLITE_OK) bound_ = rc;
    }
    sqlite3_stmt* statement_;
    int bound_ = SQLITE_OK;
};

// The row of key if it holds a value of kind; ok() is false only when the read itself failed.
class Lookup {
public:
    Lookup(sqlite3_stmt* read, std::string_view key, std::string_view kind) : run_(read, key) {
        rc_ = run_.text(2, kind).step();
    }
    bool ok() const { return rc_ == SQLITE_ROW || rc_ == SQLITE_DONE; }
    bool found() const { return rc_ == SQLITE_ROW; }
    sqlite3_stmt* row() const { return run_.statement(); }

private:
    Run run_;
    int rc_;
};

}  // namespace

struct PreferenceStore::Connection {
    Database db;  // declared first, so the statements below are finalized before it closes
    Statement read, exists, write, erase, eraseAll, readRow, copy;

    // Compiles the statements every call reuses: a save must not pay for parsing SQL.
    Status compile(const fs::path& file) {
        const std::pair<Statement*, const char*> all[] = {
            {&read, "SELECT value FROM prefs WHERE key = ?1 AND kind = ?2"},
            {&exists, "SELECT 1 FROM prefs WHERE key = ?1"},
            {&write,
             "INSERT INTO prefs(key, kind, value) VALUES (?1, ?2, ?3)"
             " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
            {&erase, "DELETE FROM prefs WHERE key = ?1"},
            {&eraseAll, "DELETE FROM prefs"},
            {&readRow, "SELECT kind, value FROM prefs WHERE key = ?1"},
            {&copy,
             "INSERT INTO prefs(key, kind, value) SELECT ?2, kind, value FROM prefs WHERE key = ?1"
             " ON CONFLICT(key) DO NOTHING"},
        };
        for (const auto& [slot, sql] : all) {
            sqlite3_stmt* raw = nullptr;
            const int rc =
                sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
            slot->reset(raw);
            if (rc != SQLITE_OK)
                return fail("prefs: could not prepare \"" + std::string(sql) + "\" on \"" +
                            file.string() + "\": " + sqlite3_errmsg(db.get()));
        }
        return Status::success();
    }
};

Result<std::unique_ptr<PreferenceStore>> PreferenceStore::open(const fs::path& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec)
        return fail("prefs: could not create the data directory \"" + dataDir.string() +
                    "\": " + ec.message());
    fs::path file = dataDir / "prefs.sqlite";
    Result<Database> db = prefs_detail::openStoreFile(file);
    if (!db) return fail(db.error());
    auto connection = std::make_unique<Connection>();
    connection->db = std::move(*db);
    if (Status compiled = connection->compile(file); !compiled) return fail(compiled.error());
    return std::unique_ptr<PreferenceStore>(
        new PreferenceStore(std::move(file), std::move(connection)));
}

Result<std::unique_ptr<PreferenceStore>> PreferenceStore::inMemory() {
    const fs::path name = ":memory:";
    Result<Database> db = prefs_detail::openMemoryStore();
    if (!db) return fail(db.error());
    auto connection = std::make_unique<Connection>();
    connection->db = std::move(*db);
    if (Status compiled = connection->compile(name); !compiled) return fail(compiled.error());
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(name, std::move(connection)));
}

PreferenceStore::PreferenceStore(fs::path file, std::unique_ptr<Connection> connection)
    : file_(std::move(file)), connection_(std::move(connection)) {}

PreferenceStore::~PreferenceStore() = default;

int32_t PreferenceStore::getInt(std::string_view key) const {
    const Lookup lookup(connection_->read.get(), key, kInt);
    note(lookup.ok(), "read", key);
    if (!lookup.found()) return 0;
    // A wider number (written by hand or by another program) saturates instead of wrapping.
    const sqlite3_int64 wide = sqlite3_column_int64(lookup.row(), 0);
    return static_cast<int32_t>(std::clamp<sqlite3_int64>(wide, std::numeric_limits<int32_t>::min(),
                                                           std::numeric_limits<int32_t>::max()));
}

float PreferenceStore::getFloat(std::string_view key) const {
    const Lookup lookup(connection_->read.get(), key, kFloat);
    note(lookup.ok(), "read", key);
    if (!lookup.found()) return 0.0f;
    // SQLite keeps a NaN as NULL, so a float row without a number is the NaN that was set.
    if (sqlite3_column_type(lookup.row(), 0) == SQLITE_NULL)
        return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(lookup.row(), 0));
}

std::string PreferenceStore::getString(std::string_view key) const {
    const Lookup lookup(connection_->read.get(), key, kString);
    note(lookup.ok(), "read", key);
    if (!lookup.found()) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(lookup.row(), 0));
    const int size = sqlite3_column_bytes(lookup.row(), 0);  // after the text, as SQLite asks
    return text == nullptr ? std::string() : std::string(text, static_cast<size_t>(size));
}

void PreferenceStore::setInt(std::string_view key, int32_t v) {
    Run run(connection_->write.get(), key);
    note(run.text(2, kInt).integer(3, v).step() == SQLITE_DONE, "store", key);
}

void PreferenceStore::setFloat(std::string_view key, float v) {
    Run run(connection_->write.get(), key);
    note(run.text(2, kFloat).real(3, v).step() == SQLITE_DONE, "store", key);
}

void PreferenceStore::setString(std::string_view key, std::string_view v) {
    Run run(connection_->write.get(), key);
    note(run.text(2, kString).text(3, v).step() == SQLITE_DONE, "store", key);
}

std::optional<std::string> PreferenceStore::storedForm(std::string_view key) const {
    Run run(connection_->readRow.get(), key);
    const int rc = run.step();
    note(rc == SQLITE_ROW || rc == SQLITE_DONE, "read", key);
    if (rc != SQLITE_ROW) return std::nullopt;
    sqlite3_stmt* row = run.statement();
    std::string form = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    form += '\0';
    const auto* value = static_cast<const char*>(sqlite3_column_blob(row, 1));
    const int size = sqlite3_column_bytes(row, 1);
    if (value) form.append(value, static_cast<size_t>(size));
    return form;
}

Status PreferenceStore::copyKey(std::string_view key, std::string_view copy) {
    Run run(connection_->copy.get(), key);
    run.blob(2, copy);
    const bool done = run.step() == SQLITE_DONE;
    note(done, "copy", key);
    if (!done) return fail(lastError_);
    if (sqlite3_changes(connection_->db.get()) == 0)
        return fail("prefs: nothing copied from key \"" + printable(key) + "\" to \"" + printable(copy) + "\" in \"" +
                    file_.string() + "\" (the first is missing or the second is taken)");
    return Status::success();
}

bool PreferenceStore::hasKey(std::string_view key) const {
    Run run(connection_->exists.get(), key);
    const int rc = run.step();
    note(rc == SQLITE_ROW || rc == SQLITE_DONE, "look up", key);
    return rc == SQLITE_ROW;
}

void PreferenceStore::deleteKey(std::string_view key) {
    Run run(connection_->erase.get(), key);
    note(run.step() == SQLITE_DONE, "delete", key);
}

void PreferenceStore::deleteAll() {
    sqlite3_stmt* eraseAll = connection_->eraseAll.get();
    note(sqlite3_step(eraseAll) == SQLITE_DONE, "delete every key", std::nullopt);
    sqlite3_reset(eraseAll);
}

void PreferenceStore::flush() {
    // A truncating checkpoint copies the log into the main file, syncs both and empties the log.
    const int rc = sqlite3_wal_checkpoint_v2(connection_->db.get(), nullptr,
                                             SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    note(rc == SQLITE_OK, "flush everything to permanent storage", std::nullopt);
}

const fs::path& PreferenceStore::file() const {
    return file_;
}

const std::string& PreferenceStore::lastError() const {
    return lastError_;
}

void PreferenceStore::note(bool ok, std::string_view action,
                           std::optional<std::string_view> key) const {
    if (ok) {
        lastError_.clear();
        return;
    }
    const std::string subject = key ? " key \"" + printable(*key) + "\"" : std::string();
    lastError_ = "prefs: could not " + std::string(action) + subject + " in \"" + file_.string() +
                 "\": " + sqlite3_errmsg(connection_->db.get());
}

}  // namespace platform
