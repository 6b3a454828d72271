/*
 * These tests check the preference store from two sides: through its own interface, and through a
 * separate SQLite connection that inspects or prepares the file on disk. The fixture gives each
 * test its own temporary folder, and a store opened there refuses a second store on the same file
 * for as long as it lives. That is why so many tests open the store in an inner block: the block's
 * end closes it, and only then does the raw connection or the next store open the file. Other
 * tests put foreign, damaged or hand-written content in place first and then look at what opening
 * makes of it. The last part slips a counting layer under SQLite to limit how often a new store
 * syncs to disk.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/prefs/prefs.h"
#include "tests/platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using platform::PreferenceStore;

// The save record's preference key: the MD5 digest of "gameData" decoded as UTF-8, holding
// replacement characters, U+0013 and U+0000.
const std::string kGameDataKey =
    "\x3e\x40\xef\xbf\xbd\x4f\x65\x4b\x5d\xef\xbf\xbd\x13\x54\x49\x00"
    "\xef\xbf\xbd\x53\xef\xbf\xbd\xef\xbf\xbd"s;

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The test's own connection to a store file, opened while no store holds it.
class RawFile {
public:
    // The create flag matters to the foreign-file cases, which delete the old file and build a new
    // database through this connection.
    explicit RawFile(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    // sqlite3_close refuses to close a connection that still has open statements, which is why
    // rows() finalizes its statement before returning.
    ~RawFile() { sqlite3_close(db_); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    // Hands back SQLite's result code instead of checking it, so a test can also expect a
    // statement to fail.
    int exec(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    }
    // Every row of sql, its columns joined by "|".
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* statement = nullptr;
        // SQL that does not compile leaves the statement null, so the loop is skipped and the
        // result is empty, which shows up as a mismatch in the caller's comparison.
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                // SQLite converts numbers to text here, so a row of 'float', 'real' and 7.5
                // becomes "float|real|7.5". A NULL column comes back as a null pointer and is
                // spelled out. The text is appended as a C string, so a value with a zero byte
                // would be cut there; the queries below select lengths, types or plain values
                // instead of raw keys.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                if (i > 0) row += '|';
                row += text ? text : "NULL";
            }
            out.push_back(row);
        }
        sqlite3_finalize(statement);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

class PreferenceStoreTest : public ::testing::Test {
protected:
    // Returns null after recording a failure, because a helper that returns a value cannot use a
    // fatal assertion. Callers that go on to use the store assert on the pointer themselves.
    std::unique_ptr<PreferenceStore> open() {
        auto store = PreferenceStore::open(dir.path());
        EXPECT_TRUE(store.ok()) << store.error();
        return store.ok() ? std::move(store).value() : nullptr;
    }
    fs::path file() const { return dir.path() / "prefs.sqlite"; }

    // A fixture member outlives the locals of the test body, so stores and raw connections are
    // closed before the folder goes away.
    TempDir dir;
};

// Reading a key that was never set is not an error: each getter gives its type's zero or empty
// value and lastError() stays empty.
TEST_F(PreferenceStoreTest, MissingKeysReadAsDefaults) {
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->hasKey("gunnum"));
    EXPECT_EQ(store->getInt("gunnum"), 0);
    EXPECT_EQ(store->getFloat("sensity"), 0.0f);
    EXPECT_EQ(store->getString("USERID"), "");
    EXPECT_EQ(store->lastError(), "");
    EXPECT_EQ(store->file(), file());
}

TEST_F(PreferenceStoreTest, ValuesComeBackExactlyAfterReopening) {
    const std::vector<int32_t> ints = {std::numeric_limits<int32_t>::min(), -1, 0, 1,
                                       std::numeric_limits<int32_t>::max()};
    // These are values that a detour through decimal text or a flush of tiny numbers to zero could
    // change.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       4.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::infinity()};
    // Covers empty text, an embedded zero byte, bytes that are not valid UTF-8, a long value and
    // multi-byte characters, so neither C-string handling nor re-encoding would go unnoticed.
    const std::vector<std::string> strings = {"",
                                              "3fa9c1Player",
                                              "a\0b"s,
                                              "\xff\xfe\x80"s,
                                              std::string(5500, 'Q'),
                                              "\xed\x95\x9c\xea\xb8\x80"};
    auto named = [](const char* kind, size_t i) { return std::string(kind) + std::to_string(i); };
    // Runs twice, on the store that did the writing and on one opened afresh, so the second pass
    // can only be answered from the file.
    auto check = [&](const PreferenceStore& store) {
        for (size_t i = 0; i < ints.size(); ++i)
            EXPECT_EQ(store.getInt(named("i", i)), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i) {
            const float got = store.getFloat(named("f", i));
            EXPECT_EQ(got, floats[i]);
            // -0.0f equals 0.0f under ==, so a lost sign would pass the comparison above.
            EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
        }
        // NaN is unequal even to itself and so cannot sit in the list of floats. It also needs
        // care in storage, since SQLite turns a NaN bound as a double into NULL.
        EXPECT_TRUE(std::isnan(store.getFloat("nan")));
        for (size_t i = 0; i < strings.size(); ++i)
            EXPECT_EQ(store.getString(named("s", i)), strings[i]);
        EXPECT_EQ(store.lastError(), "");
    };
    {
        auto store = open();
        ASSERT_TRUE(store);
        for (size_t i = 0; i < ints.size(); ++i)
            store->setInt(named("i", i), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i)
            store->setFloat(named("f", i), floats[i]);
        store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        for (size_t i = 0; i < strings.size(); ++i)
            store->setString(named("s", i), strings[i]);
        check(*store);
    }
    auto reopened = open();
    ASSERT_TRUE(reopened);
    check(*reopened);
}

TEST_F(PreferenceStoreTest, BinaryKeysAreKeptDistinctAndIntact) {
    // Several keys differ only after a zero byte or only in letter case, so treating keys as C
    // strings or ignoring case would merge them. Each key's value is its index plus 100, which
    // makes a mix-up visible: the empty key holds 102 and "a\0" holds 104.
    const std::vector<std::string> keys = {
        kGameDataKey, "gameData", "", "a", "a\0"s, "a\0b"s, "a\0c"s, "\0"s, "\x13"s, "\xff"s, "A"};
    size_t keyBytes = 0;
    {
        auto store = open();
        ASSERT_TRUE(store);
        for (size_t i = 0; i < keys.size(); ++i)
            store->setInt(keys[i], static_cast<int32_t>(i) + 100);
        // Writes the value the empty key already has, so the loop below still holds. SQLite allows
        // NULL in this primary key column, so a null view bound as NULL would add a twelfth row
        // and fail the count further down.
        store->setInt(std::string_view(), 102);  // a null view is the empty key, still one row
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_TRUE(store->hasKey(keys[i])) << i;
            EXPECT_EQ(store->getInt(keys[i]), static_cast<int32_t>(i) + 100) << i;
            keyBytes += keys[i].size();
        }
        // Deleting "a\0" must spare both the shorter key "a" and the longer "a\0b".
        store->deleteKey("a\0"s);
        EXPECT_FALSE(store->hasKey("a\0"s));
        EXPECT_TRUE(store->hasKey("a") && store->hasKey("a\0b"s));
        // Put back so that the file again holds one row for each entry in keys.
        store->setInt("a\0"s, 104);
    }
    RawFile raw(file());
    // length() of a blob counts all its bytes, zero bytes included, so the sum shows that no key
    // was cut short. The eleven keys hold 47 bytes together, which gives "11|47".
    EXPECT_EQ(
        raw.rows("SELECT count(*), sum(length(key)) FROM prefs"),
        (std::vector<std::string>{std::to_string(keys.size()) + "|" + std::to_string(keyBytes)}));
    EXPECT_EQ(raw.rows("SELECT DISTINCT typeof(key) FROM prefs"), std::vector<std::string>{"blob"});
    // The hex literal spells out the 26 bytes of kGameDataKey, the first entry in keys, hence the
    // value 100.
    EXPECT_EQ(raw.rows("SELECT value FROM prefs WHERE key = x'3e40efbfbd4f654b5defbfbd135449"
                       "00efbfbd53efbfbdefbfbd'"),
              std::vector<std::string>{"100"});
}

TEST_F(PreferenceStoreTest, ASetReplacesAValueOfAnotherKind) {
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->setInt("stage", 7);
        store->setString("stage", "seven");
        // A getter of the wrong kind gives its default and does not try to convert the text.
        EXPECT_EQ(store->getInt("stage"), 0);
        EXPECT_EQ(store->getFloat("stage"), 0.0f);
        EXPECT_EQ(store->getString("stage"), "seven");
        store->setFloat("stage", 7.5f);
        EXPECT_EQ(store->getString("stage"), "");
        EXPECT_EQ(store->getFloat("stage"), 7.5f);
    }
    RawFile raw(file());
    // A single row shows that each set replaced the one before it. 7.5 is exact in binary, so it
    // prints without rounding digits.
    EXPECT_EQ(raw.rows("SELECT kind, typeof(value), value FROM prefs"),
              std::vector<std::string>{"float|real|7.5"});
}

TEST_F(PreferenceStoreTest, DeletingRemovesOnlyWhatWasAskedFor) {
    auto store = open();
    ASSERT_TRUE(store);
    store->setInt("gunnum", 3);
    store->setString("USERID", "3fa9c1Player");
    store->setInt(kGameDataKey, 1);
    store->deleteKey("gunnum");
    // Deleting a key that does not exist leaves no error behind.
    store->deleteKey("never-set");
    EXPECT_EQ(store->lastError(), "");
    EXPECT_FALSE(store->hasKey("gunnum"));
    EXPECT_EQ(store->getString("USERID"), "3fa9c1Player");
    store->deleteAll();
    EXPECT_EQ(store->lastError(), "");
    EXPECT_FALSE(store->hasKey("USERID"));
    EXPECT_FALSE(store->hasKey(kGameDataKey));
    store->setInt("gunnum", 4);  // the store stays usable after being emptied
    EXPECT_EQ(store->getInt("gunnum"), 4);
}

TEST_F(PreferenceStoreTest, FileHasTheDocumentedForm) {
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->setInt("i", 1);
        store->setFloat("f", 0.5f);
        store->setString("s", std::string_view());  // a null view is still an empty text
    }
    RawFile raw(file());
    EXPECT_EQ(raw.rows("PRAGMA page_size"), std::vector<std::string>{"8192"});
    // WAL mode is recorded in the file itself, so a new connection sees it without asking for it.
    EXPECT_EQ(raw.rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    // The second entry is the index SQLite makes by itself for a primary key that is not an
    // INTEGER rowid alias.
    EXPECT_EQ(raw.rows("SELECT type, name FROM sqlite_schema ORDER BY name"),
              (std::vector<std::string>{"table|prefs", "index|sqlite_autoindex_prefs_1"}));
    // The value column has no declared type, which gives "value||0|0". Without a type SQLite
    // applies no conversion, so integers, reals and text keep the form they were bound in.
    EXPECT_EQ(raw.rows("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')"),
              (std::vector<std::string>{"key|BLOB|0|1", "kind|TEXT|1|0", "value||0|0"}));
    // The null view set above must show as text here; bound as NULL it would read "string|null".
    EXPECT_EQ(raw.rows("SELECT kind, typeof(value) FROM prefs ORDER BY kind"),
              (std::vector<std::string>{"float|real", "int|integer", "string|text"}));
    // The CHECK on kind admits only the three known kinds, so the file itself rejects a row of
    // another kind.
    EXPECT_EQ(raw.exec("INSERT INTO prefs VALUES (x'00', 'bool', 1)"), SQLITE_CONSTRAINT);
}

TEST_F(PreferenceStoreTest, FlushMovesEverySetIntoTheMainFile) {
    // Long and distinctive, so a byte search of the file cannot hit it by chance.
    const std::string marker = "flush-marker-" + std::string(64, 'z');
    auto store = open();
    ASSERT_TRUE(store);
    store->setString("NOTICE1", marker);
    EXPECT_EQ(bytesOf(file()).find(marker), std::string::npos) << "a set goes to the log first";
    store->flush();
    EXPECT_EQ(store->lastError(), "");
    EXPECT_NE(bytesOf(file()).find(marker), std::string::npos);
    // The log is still there but cut to zero bytes, so after a flush the main file alone holds the
    // data.
    EXPECT_EQ(fs::file_size(dir.path() / "prefs.sqlite-wal"), 0u);
    EXPECT_EQ(store->getString("NOTICE1"), marker);
}

TEST_F(PreferenceStoreTest, OpenCreatesMissingDirectoriesAndAcceptsAnEmptyFile) {
    const fs::path nested = dir.path() / "a" / "b";
    auto created = PreferenceStore::open(nested);
    ASSERT_TRUE(created.ok()) << created.error();
    EXPECT_EQ((*created)->file(), nested / "prefs.sqlite");

    // SQLite takes a file of zero bytes for an empty database, so the store must set it up like a
    // new one and not refuse it as foreign.
    std::ofstream(file()).close();  // zero bytes
    auto store = open();
    ASSERT_TRUE(store);
    store->setInt("firstrun", 1);
    EXPECT_EQ(store->getInt("firstrun"), 1);
}

TEST_F(PreferenceStoreTest, OpenFailsWhenTheDataDirectoryIsAFile) {
    const fs::path notADir = dir.path() / "data";
    std::ofstream(notADir) << "x";
    auto store = PreferenceStore::open(notADir);
    ASSERT_FALSE(store.ok());
    // The message has to name the path, or the player could not tell which file is in the way.
    EXPECT_NE(store.error().find(notADir.string()), std::string::npos) << store.error();
}

// A file in the store's place that the store did not make must be refused and left untouched.
TEST_F(PreferenceStoreTest, ForeignFilesAreRefusedAndLeftAsTheyWere) {
    // Each case is a name and the SQL that builds the file; an empty list stands for a plain text
    // file. Two cases contain a well-formed prefs table next to something extra, so finding that
    // table is not enough to accept a file.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"text", {}},
        {"other table", {"CREATE TABLE scores(name TEXT, value INTEGER)"}},
        {"prefs beside another table",
         {"CREATE TABLE prefs(key BLOB PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
          "('int','float','string')), value)",
          "CREATE TABLE extra(x)"}},
        {"prefs of another form", {"CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)"}},
        {"prefs with an index",
         {"CREATE TABLE prefs(key BLOB PRIMARY KEY, kind TEXT NOT NULL CHECK "
          "(kind IN ('int','float','string')), value)",
          "CREATE INDEX by_kind ON prefs(kind)"}},
    };
    for (const auto& [name, schema] : cases) {
        SCOPED_TRACE(name);
        // Clears what the previous case left. In the first round there is nothing to remove, which
        // fs::remove does not treat as an error.
        fs::remove(file());
        if (schema.empty()) {
            std::ofstream(file()) << "PlayerPrefs text that some other tool left here\n";
        } else {
            // The connection closes at the end of this branch, so the bytes taken below are the
            // finished file.
            RawFile raw(file());
            for (const auto& sql : schema)
                ASSERT_EQ(raw.exec(sql), SQLITE_OK) << sql;
        }
        const std::string before = bytesOf(file());

        auto store = PreferenceStore::open(dir.path());
        ASSERT_FALSE(store.ok());
        EXPECT_NE(store.error().find(std::string("\"") + file().string() +
                                     "\" is not a Scopehunt preference file"),
                  std::string::npos)
            << store.error();
        EXPECT_EQ(bytesOf(file()), before);
        // Only the file itself may remain in the folder: a refusal must not leave a log,
        // shared-memory or journal file beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
}

// Damaged pages must stop the game at the start, not read as missing keys while every save fails.
TEST_F(PreferenceStoreTest, DamagedPagesAreRefusedAndLeftAsTheyWere) {
    {
        auto store = open();
        ASSERT_TRUE(store);
        // 200 values of 2000 bytes are 400,000 bytes, about 49 pages of 8192, so the page
        // overwritten below lies well inside the file.
        for (int i = 0; i < 200; ++i) store->setString("key" + std::to_string(i), std::string(2000, 'v'));
    }
    // A page still waiting in the log would be read in place of the one in the main file and could
    // hide the damage.
    ASSERT_FALSE(fs::exists(file().string() + "-wal")) << "closing moves everything into the main file";
    std::string bytes = bytesOf(file());
    ASSERT_GT(bytes.size(), 6u * 8192);
    // Overwrites bytes 32768 to 40959, the fifth page. The first page with the file header stays
    // intact, so the file still looks like a SQLite database and only a check of its content can
    // find the damage.
    bytes.replace(4 * 8192, 8192, std::string(8192, '\xab'));
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes;

    auto store = PreferenceStore::open(dir.path());
    ASSERT_FALSE(store.ok());
    EXPECT_NE(store.error().find("\"" + file().string() + "\" is damaged ("), std::string::npos) << store.error();
    EXPECT_NE(store.error().find("it was left as it is"), std::string::npos) << store.error();
    EXPECT_EQ(bytesOf(file()), bytes);
}

TEST_F(PreferenceStoreTest, IntegersWiderThan32BitsSaturate) {
    { auto store = open(); }
    {
        RawFile raw(file());
        // The keys are cast because a text key never equals a blob key in SQLite, and the store
        // looks keys up as blobs. 1099511627776 is 2 to the 40th, whose low 32 bits are zero, so
        // plain truncation would read 0. 2147483648 is one past the largest int32_t and would wrap
        // to the smallest.
        ASSERT_EQ(raw.exec("INSERT INTO prefs VALUES (CAST('big' AS BLOB), 'int', 1099511627776),"
                           " (CAST('small' AS BLOB), 'int', -1099511627776),"
                           " (CAST('edge' AS BLOB), 'int', 2147483648)"), SQLITE_OK);
    }
    auto store = open();
    EXPECT_EQ(store->getInt("big"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store->getInt("small"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->getInt("edge"), std::numeric_limits<int32_t>::max());
}

TEST_F(PreferenceStoreTest, CopiesKeepTheExactKindAndValue) {
    auto store = open();
    store->setInt("i", -7);
    store->setFloat("f", std::numeric_limits<float>::quiet_NaN());
    store->setString(kGameDataKey, "text\0with nul"s);
    for (const std::string& key : {"i"s, "f"s, kGameDataKey}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(store->copyKey(key, key + ".copy").ok()) << store->lastError();
        // Compares the stored forms because the values will not do for "f": a NaN never equals its
        // own copy.
        EXPECT_EQ(store->storedForm(key + ".copy"), store->storedForm(key));
    }
    EXPECT_TRUE(std::isnan(store->getFloat("f.copy")));
    EXPECT_EQ(store->getString(kGameDataKey + ".copy"), "text\0with nul"s);
    EXPECT_NE(store->storedForm("i"), store->storedForm("f"));
    // The refused copy must leave the target as it was, so "f.copy" is still NaN and has not
    // become -7.
    EXPECT_FALSE(store->copyKey("i", "f.copy").ok()) << "a taken key is not overwritten";
    EXPECT_TRUE(std::isnan(store->getFloat("f.copy")));
    EXPECT_FALSE(store->copyKey("missing", "anything").ok());
    EXPECT_FALSE(store->hasKey("anything"));
    // A missing key has no stored form at all, which sets it apart from a key holding zero or
    // empty text.
    EXPECT_EQ(store->storedForm("missing"), std::nullopt);
}

TEST_F(PreferenceStoreTest, ASecondStoreOnTheSameFileIsRefusedWhileTheFirstLives) {
    auto first = open();
    ASSERT_TRUE(first);
    first->setInt("gunnum", 2);

    auto second = PreferenceStore::open(dir.path());
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error(),
              "prefs: \"" + file().string() + "\" is in use by another running copy of Scopehunt");

    // The refused attempt must not have disturbed the first store, which still reads, writes and
    // reports no error.
    first->setInt("char", 5);
    EXPECT_EQ(first->getInt("gunnum"), 2);
    EXPECT_EQ(first->lastError(), "");
    // Closing the first store frees the file; without this the third open would be refused like
    // the second.
    first.reset();

    auto third = open();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->getInt("char"), 5);
}

}  // namespace

namespace {

// While alive, every file SQLite opens goes through a thin layer over the default one that
// counts the syncs asked of it (a folder's sync comes with its file's).
class SyncCounter {
public:
    // Has to run before the store opens, since a file already open keeps the methods it was opened
    // with. The shim starts as a copy of the default VFS, so everything except opening files works
    // as before.
    SyncCounter() {
        real_ = sqlite3_vfs_find(nullptr);
        shim_ = *real_;
        shim_.zName = "sync-counter";
        // SQLite allocates this many bytes for each file it opens: room for the wrapper, followed
        // directly by the real layer's own file object.
        shim_.szOsFile = static_cast<int>(sizeof(Counted)) + real_->szOsFile;
        shim_.xOpen = &SyncCounter::open;
        // The 1 makes the shim the default, so it also serves connections that name no VFS.
        sqlite3_vfs_register(&shim_, 1);
        syncs_ = 0;
    }
    ~SyncCounter() { sqlite3_vfs_unregister(&shim_); }
    SyncCounter(const SyncCounter&) = delete;
    SyncCounter& operator=(const SyncCounter&) = delete;
    int syncs() const { return syncs_; }

private:
    // base must stay the first member: SQLite only knows a pointer to it, and the casts to Counted
    // rely on both having the same address.
    struct Counted {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<Counted*>(f)->real; }
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* counted = reinterpret_cast<Counted*>(file);
        // The real file object begins right behind the wrapper, in the extra space that szOsFile
        // asked for.
        counted->real = reinterpret_cast<sqlite3_file*>(counted + 1);
        int rc = real_->xOpen(real_, name, counted->real, flags, outFlags);
        // SQLite calls xClose on any file whose pMethods is set, even when the open failed. The
        // wrapper therefore sets its own methods exactly when the real file has some.
        if (counted->real->pMethods) {
            // Copying first keeps the real table's version number, which tells SQLite which of the
            // later methods it may call. The replacements below must then pass on the inner file,
            // because the real methods expect their own object and not the wrapper.
            methods_ = *counted->real->pMethods;
            methods_.xClose = [](sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); };
            methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return inner(f)->pMethods->xRead(inner(f), b, n, at); };
            methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
                return inner(f)->pMethods->xWrite(inner(f), b, n, at);
            };
            methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return inner(f)->pMethods->xTruncate(inner(f), n); };
            // The one method that does more than forward; the sync is still carried out, so the
            // store behaves as it would without the counter.
            methods_.xSync = [](sqlite3_file* f, int flags) {
                ++syncs_;
                return inner(f)->pMethods->xSync(inner(f), flags);
            };
            methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return inner(f)->pMethods->xFileSize(inner(f), n); };
            methods_.xLock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xLock(inner(f), l); };
            methods_.xUnlock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xUnlock(inner(f), l); };
            methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) { return inner(f)->pMethods->xCheckReservedLock(inner(f), out); };
            methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) { return inner(f)->pMethods->xFileControl(inner(f), op, arg); };
            methods_.xSectorSize = [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); };
            methods_.xDeviceCharacteristics = [](sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); };
            // WAL mode normally shares its index between connections through the four xShm
            // methods, so they have to reach the real file too.
            methods_.xShmMap = [](sqlite3_file* f, int i, int size, int extend, void volatile** out) {
                return inner(f)->pMethods->xShmMap(inner(f), i, size, extend, out);
            };
            methods_.xShmLock = [](sqlite3_file* f, int at, int n, int flags) { return inner(f)->pMethods->xShmLock(inner(f), at, n, flags); };
            methods_.xShmBarrier = [](sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); };
            methods_.xShmUnmap = [](sqlite3_file* f, int drop) { return inner(f)->pMethods->xShmUnmap(inner(f), drop); };
            methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return inner(f)->pMethods->xFetch(inner(f), at, n, out); };
            methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) { return inner(f)->pMethods->xUnfetch(inner(f), at, p); };
            counted->base.pMethods = &methods_;
        } else {
            counted->base.pMethods = nullptr;
        }
        return rc;
    }
    // The state is static because SQLite calls back through plain function pointers that carry no
    // SyncCounter. Only one counter may therefore exist at a time, and the constructor sets the
    // count back to zero.
    static inline sqlite3_vfs* real_ = nullptr;
    static inline sqlite3_vfs shim_{};
    static inline sqlite3_io_methods methods_{};
    static inline int syncs_ = 0;
};

// A new store is made in one commit to the log: it costs the syncs of starting that log and of
// one checkpoint when it closes, not a rollback journal's for each step of its set-up; a store
// that exists opens without a sync.
TEST_F(PreferenceStoreTest, ANewStoreIsMadeInOneCommit) {
    // Declared ahead of the stores so that it is destroyed after them and also counts the syncs of
    // closing.
    SyncCounter counter;
    {
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_LE(counter.syncs(), 1) << "opening a new store";
        store->setInt("firstrun", 1);
        store->setString("USERID", "Hunter");
    }
    // Read after the block, so the bound covers opening, both sets and the checkpoint on closing.
    EXPECT_LE(counter.syncs(), 3) << "a new store's whole life";
    const int made = counter.syncs();
    {
        auto again = open();
        ASSERT_TRUE(again);
        // An exact comparison, not a bound: reopening must not add a single sync.
        EXPECT_EQ(counter.syncs(), made) << "opening a store that exists";
        EXPECT_EQ(again->getInt("firstrun"), 1);
        EXPECT_EQ(again->getString("USERID"), "Hunter");
    }
    RawFile raw(file());
    // Confirms that the low counts were reached with the log in use and with both values stored.
    EXPECT_EQ(raw.rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(raw.rows("SELECT count(*) FROM prefs"), std::vector<std::string>{"2"});
}

}  // namespace
