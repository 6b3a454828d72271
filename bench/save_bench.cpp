// DataManager.SaveData end to end (JSON, Triple DES, Base64, SQLite) against a bare upsert
// of the same stored text.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "game/component_table.h"
#include "game/save/save.h"
#include "platform/core/core.h"
#include "tests/platform/temp_dir.h"

namespace {

void BM_SaveDataEndToEnd(benchmark::State& state) {
    TempDir dir;
    platform::EngineOptions o;
    o.echoLog = false;
    o.device = platform::DeviceInfo{"0123456789", "English"};
    platform::Engine engine(o);
    registerComponents(engine.registry());
    // The store opens inside the temporary directory, which is declared before the engine and so
    // is destroyed after it.
    auto store = platform::PreferenceStore::open(dir.path());
    engine.setPrefs(std::move(*store));
    if (!engine.loadSceneNow("start")) state.SkipWithError("no start scene");
    engine.runFrames(1);
    DataManager* data = DataManager::Instance(engine);
    for (auto _ : state) {
        // Changing the gold first gives each save a record that differs from the last.
        data->gameData.gold++;
        data->SaveData();
    }
}
BENCHMARK(BM_SaveDataEndToEnd)->Unit(benchmark::kMicrosecond);

// The same 5,504-character text under the same 25-byte key, upserted with plain SQLite.
void BM_SaveBareSqliteUpsert(benchmark::State& state) {
    TempDir dir;
    sqlite3* db = nullptr;
    sqlite3_open((dir.path() / "bare.sqlite").c_str(), &db);
    // The page size comes first because SQLite cannot change it once the database is in WAL mode.
    sqlite3_exec(db, "PRAGMA page_size=8192; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE prefs(key BLOB PRIMARY KEY, kind TEXT NOT NULL, value)", nullptr, nullptr, nullptr);
    sqlite3_stmt* up = nullptr;
    // Prepared once, so the loop pays no parsing; the first pass inserts the row and later ones
    // update it.
    sqlite3_prepare_v2(db, "INSERT INTO prefs(key,kind,value) VALUES(?1,'string',?2) "
                           "ON CONFLICT(key) DO UPDATE SET kind=excluded.kind, value=excluded.value", -1, &up, nullptr);
    const std::string key = PlayerPrefsPro2::PreferenceKey("gameData");
    std::string value(5504, 'Q');
    for (auto _ : state) {
        // The byte starts at 81 and wraps to zero after 175 steps; the explicit length bound below
        // keeps the text whole.
        value[0]++;
        // SQLITE_STATIC makes no copy, so both buffers must stay unchanged until the step is done.
        sqlite3_bind_blob(up, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(up, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        sqlite3_step(up);
        // Without the reset, the next pass could not bind again.
        sqlite3_reset(up);
    }
    // Finalized first, since sqlite3_close refuses while a statement is open.
    sqlite3_finalize(up);
    sqlite3_close(db);
}
BENCHMARK(BM_SaveBareSqliteUpsert)->Unit(benchmark::kMicrosecond);

}  // namespace
