// One save of the player record's size: the store's setString against a bare SQLite upsert with
// the same pragmas, so what the store adds on top of SQLite shows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "platform/prefs/prefs.h"
#include "tests/platform/temp_dir.h"

namespace {

using namespace std::string_literals;

// The save record's raw 16-byte digest key, NUL included; the value is its Base64 text's size.
const std::string kKey = "\x3e\x40\xc2\x4f\x65\x4b\x5d\xb3\x13\x54\x49\x00\xaf\x53\xb5\xf7"s;
const std::string kValue(5500, 'Q');

void BM_PrefStoreSetString(benchmark::State& state) {
    TempDir dir;
    auto store = platform::PreferenceStore::open(dir.path());
    if (!store.ok()) return state.SkipWithError(store.error().c_str());
    for (auto _ : state)
        (*store)->setString(kKey, kValue);
    if (!(*store)->lastError().empty()) state.SkipWithError((*store)->lastError().c_str());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kValue.size()));
}
BENCHMARK(BM_PrefStoreSetString);

void BM_PrefBareSqliteUpsert(benchmark::State& state) {
    TempDir dir;
    sqlite3* db = nullptr;
    sqlite3_open((dir.path() / "bare.sqlite").c_str(), &db);
    const char* setup =
        "PRAGMA locking_mode=EXCLUSIVE; PRAGMA page_size=8192; PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL; CREATE TABLE prefs(key BLOB PRIMARY KEY, kind TEXT NOT NULL"
        " CHECK (kind IN ('int','float','string')), value)";
    sqlite3_stmt* upsert = nullptr;
    if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(
            db,
            "INSERT INTO prefs(key, kind, value) VALUES (?1, 'string', ?2) ON "
            "CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
            -1, &upsert, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(db));
    bool failed = false;
    for (auto _ : state) {
        if (upsert == nullptr) break;
        sqlite3_bind_blob(upsert, 1, kKey.data(), static_cast<int>(kKey.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, kValue.data(), static_cast<int>(kValue.size()), SQLITE_STATIC);
        failed |= sqlite3_step(upsert) != SQLITE_DONE;
        sqlite3_reset(upsert);
    }
    if (failed) state.SkipWithError(sqlite3_errmsg(db));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kValue.size()));
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_PrefBareSqliteUpsert);

}  // namespace
