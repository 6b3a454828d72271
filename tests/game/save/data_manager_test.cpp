// Start-up of the save: first run, second run, migration of an earlier release's save and the
// unreadable-record case, through the real start scene and a real store.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <limits>

#include "game/save/save.h"
#include "platform/gui/gui.h"
#include "support/log_order.h"
#include "support/test_engine.h"

namespace {

using testing_support::makeEngine;
using testing_support::TempDir;

// Plays the start-up of the save by building engines one after another on one temporary folder,
// where prefs.sqlite carries the save from run to run. A test usually arranges the store through
// bare(), sometimes with writeLegacySave(), lets that engine go, calls start() to load a scene and
// run two frames, and then compares the log, the raw preferences, the stored record and the live
// DataManager. Braces around an engine end a run, so its store is closed before the next engine
// opens the same folder.
class SaveStartTest : public ::testing::Test {
protected:
    // Starts the game once on the data folder, in `scene` (the real start scene by default).
    std::unique_ptr<platform::Engine> start(const std::string& scene = "start", const std::string& language = "English") {
        testing_support::TestEngineOptions o;
        o.dataDir = dir->path();
        o.language = language;
        // A scene other than the real start scene comes from the test data folder; for "start" the
        // asset folder stays as the options set it.
        if (scene != "start") o.assetDir = testing_support::testData("game/save");
        auto engine = makeEngine(o);
        // Later runs and the raw SQLite reads find the store by this path, so an engine playing on
        // another file would make their results meaningless.
        EXPECT_EQ(engine->prefs().file(), dir->path() / "prefs.sqlite") << "the engine plays on the data folder's store";
        EXPECT_TRUE(engine->loadSceneNow(scene).ok());
        // Loading alone is not enough, because part of the record work, such as keeping an
        // unreadable record aside, happens in the frames after the load.
        engine->runFrames(2);
        return engine;
    }
    // Reads the record back from the store, not from the live manager, so a change that was never
    // saved shows up. A failed read marks the test as failed and returns a default record, which
    // lets the remaining checks run without touching an error result.
    GameData storedRecord(platform::Engine& engine) {
        auto r = PlayerPrefsPro2::GetClass<GameData>(engine.prefs(), "gameData");
        EXPECT_TRUE(r.ok()) << r.error();
        return r.ok() ? *r : GameData{};
    }
    // Writes the arrays in their stored form, one text per array with a line feed between
    // elements. Callers pass short, long or broken texts to shape the case.
    void writeLegacySave(platform::Engine& engine, const std::string& gunhave, const std::string& gunlv,
                         const std::string& charhave) {
        auto& s = engine.prefs();
        s.setString("gunhave", gunhave);
        s.setString("gunlv", gunlv);
        s.setString("charhave", charhave);
        s.setInt("gold", 2500);
        // Marker 1 sends the next start into the carry-over, which leaves 2. With no marker the
        // first-run step grants its items and leaves 3, while 2 and 3 grant nothing.
        s.setInt("firstrun", 1);
    }
    // An engine on the same folder with nothing loaded, to arrange the store.
    std::unique_ptr<platform::Engine> bare() {
        testing_support::TestEngineOptions o;
        o.dataDir = dir->path();
        return makeEngine(o);
    }
    // Held by pointer so that a test can switch to a new, empty folder halfway. Let go of engines
    // on the old folder before replacing it.
    std::unique_ptr<TempDir> dir = std::make_unique<TempDir>();
};

TEST_F(SaveStartTest, FirstRunMakesTheFirstRecordAndLogsInOrder) {
    auto engine = start("start", "Korean");
    const std::vector<std::string> expected = {"FIRST DATA", "Korean", "firstr array change complete",
                                               "NotFound : gameData Key", "Data Create : 데이터 생성"};
    EXPECT_TRUE(testing_support::linesInOrder(engine->log().lines(), expected));
    auto& s = engine->prefs();
    EXPECT_EQ(s.getString("USERID"), "3fa9c1Player");
    EXPECT_EQ(s.getInt("Language"), 1);
    EXPECT_EQ(s.getInt("gunnum"), 0);
    EXPECT_EQ(s.getFloat("sensity"), 4.0f);
    EXPECT_EQ(s.getInt("firstrun"), 3);
    GameData r = storedRecord(*engine);
    EXPECT_EQ(r.playerName, "3fa9c1Player");
    EXPECT_EQ(r.InventoryWeapon, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_TRUE(r.Weapon_Have[0] && r.Char_Have[0] && r.Char_Have[1]);
    // The neighbours of the granted entries are checked too, so a step that grants one weapon or
    // skin too many fails here.
    EXPECT_FALSE(r.Weapon_Have[1] || r.Char_Have[2]);
    // Equality with the live record shows that the grants were saved and not only made in memory.
    EXPECT_EQ(r, DataManager::Instance(*engine)->gameData);
    // Pins the length of the stored text. A change to the record's fields or encoding that alters
    // it fails here even when writing and reading still agree with each other.
    EXPECT_EQ(s.getString(PlayerPrefsPro2::PreferenceKey("gameData")).size(), 5496u);
}

TEST_F(SaveStartTest, SecondRunLoadsAndChangesNothing) {
    { auto first = start(); }
    auto engine = start();
    EXPECT_TRUE(engine->log().contains("Data Load : 기존데이터"));
    EXPECT_FALSE(engine->log().contains("FIRST DATA"));
    EXPECT_TRUE(DataManager::Instance(*engine)->gameData.Weapon_Have[0]);
    EXPECT_EQ(engine->prefs().getInt("firstrun"), 3);
}

// USERID and marker 3 are present but the record is not. The new record takes its name from
// USERID, and since the marker says the first-run step is done, it owns nothing.
TEST_F(SaveStartTest, NameComesFromUseridWhenOnlyTheRecordWasRemoved) {
    {
        auto engine = bare();
        engine->prefs().setString("USERID", "abcdefPlayer");
        engine->prefs().setInt("firstrun", 3);
    }
    auto engine = start();
    EXPECT_EQ(storedRecord(*engine).playerName, "abcdefPlayer");
    EXPECT_TRUE(engine->log().contains("이미 업데이트된 데이터 완료"));
    EXPECT_FALSE(storedRecord(*engine).Weapon_Have[0]) << "firstrun 3 grants nothing";
}

// Names without an entry of their own, "french" and "Unknown" here, fall back to 8, the index
// ChineseSimplified also has.
TEST_F(SaveStartTest, LanguageTable) {
    const std::pair<const char*, int> cases[] = {{"English", 0}, {"Korean", 1}, {"Japanese", 2}, {"Chinese", 3},
                                                 {"Thai", 4}, {"Indonesian", 5}, {"Russian", 6}, {"Vietnamese", 7},
                                                 {"ChineseSimplified", 8}, {"Unknown", 8}, {"french", 8}};
    for (auto [name, index] : cases) EXPECT_EQ(DataManager::LanguageIndex(name), index) << name;
}

TEST_F(SaveStartTest, OutsideTheStartSceneNothingIsMade) {
    auto engine = start("elsewhere");
    // Checked before the Instance() call below, because that call makes a manager when there is
    // none.
    EXPECT_TRUE(engine->log().lines().empty());
    EXPECT_FALSE(engine->prefs().hasKey("USERID"));
    EXPECT_FALSE(PlayerPrefsPro2::HasKey(engine->prefs(), "gameData"));
    EXPECT_FALSE(DataManager::Instance(*engine)->gameData.Weapon_Have[0]);
}

// Each array is one or two elements too long, with a telling value past the end: weapons 5 and 6
// say owned, level 5 says 9 and skin 10 says owned. Five weapons, five levels and ten skins are
// taken, so none of these may reach the record.
TEST_F(SaveStartTest, EarlierReleaseSaveIsCarriedOver) {
    { writeLegacySave(*bare(), "1\n1\n0\n0\n0\n1\n1", "3\n1\n0\n0\n0\n9", "1\n1\n0\n0\n0\n0\n0\n0\n0\n0\n1"); }
    auto engine = start();
    GameData r = storedRecord(*engine);
    EXPECT_TRUE(r.Weapon_Have[0] && r.Weapon_Have[1]);
    EXPECT_FALSE(r.Weapon_Have[2] || r.Weapon_Have[5]) << "entries past the fifth weapon are ignored";
    EXPECT_EQ(r.Weapon_Lv[0], 3);
    EXPECT_EQ(r.Weapon_Lv[1], 1);
    EXPECT_EQ(r.Weapon_Lv[5], 0);
    EXPECT_TRUE(r.Char_Have[0] && r.Char_Have[1]);
    EXPECT_FALSE(r.Char_Have[10]);
    EXPECT_EQ(r.gold, 2500);
    auto& s = engine->prefs();
    EXPECT_EQ(s.getInt("firstrun"), 2);
    // The carry-over copies: the earlier keys stay in the store, and it is the marker that stops a
    // second pass.
    EXPECT_TRUE(s.hasKey("gunhave") && s.hasKey("gunlv") && s.hasKey("charhave") && s.hasKey("gold"));
    EXPECT_FALSE(s.hasKey("gunnum")) << "the earlier choice is not overwritten";
    EXPECT_TRUE(engine->log().contains("data array change complete"));
    // The gold enters the ledger as a movement from 0 to 2500, not as an opening balance.
    EXPECT_TRUE(testing_support::linesInOrder(
        engine->log().lines(), {"gold ledger: opening balance 0", "gold ledger: +2500 earlier release's save, balance 2500"}));
}

// A broken earlier save is carried over as far as it reads and still ends the step, in one log
// line naming what was left behind; no later start tries it again.
TEST_F(SaveStartTest, ABrokenEarlierSaveIsCarriedOverAsFarAsItReadsAndTheStepEnds) {
    // Each row breaks one array and leaves the other two whole, so the log line has one problem to
    // name. In the second row "x" costs weapon 1 its level but not its ownership; in the last, a
    // single level leaves weapon 1 at level 0.
    const struct {
        const char *gunhave, *gunlv, *charhave;
        const char* problem;
        bool secondOwned;  // weapon 1 and skin 1 read as owned
        int secondLevel;   // weapon 1's level as read
    } saves[] = {
        {"1\n1\n0", "3\n1\n0\n0\n0", "1\n1\n0\n0\n0\n0\n0\n0\n0\n0", "'gunhave' holds 3 of 5 weapons", true, 1},
        {"1\n1\n0\n0\n0", "3\nx\n0\n0\n0", "1\n1\n0\n0\n0\n0\n0\n0\n0\n0", "'gunlv' element 1 is not a whole number",
         true, 0},
        {"1\n1\n0\n0\n0", "3\n1\n0\n0\n0", "1\n1", "'charhave' holds 2 of 10 skins", true, 1},
        {"1\n1\n0\n0\n0", "3", "1\n1\n0\n0\n0\n0\n0\n0\n0\n0", "'gunlv' holds 1 of 5 weapons", true, 0},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.problem);
        dir = std::make_unique<TempDir>();
        { writeLegacySave(*bare(), save.gunhave, save.gunlv, save.charhave); }
        auto engine = start();
        GameData r = storedRecord(*engine);
        // Gold has a key of its own, so a broken array must not cost the player any of it.
        EXPECT_EQ(r.gold, 2500);
        EXPECT_TRUE(r.Weapon_Have[0] && r.Char_Have[0]);
        EXPECT_EQ(r.Weapon_Have[1], save.secondOwned);
        EXPECT_EQ(r.Char_Have[1], save.secondOwned);
        EXPECT_EQ(r.Weapon_Lv[0], 3);
        EXPECT_EQ(r.Weapon_Lv[1], save.secondLevel);
        EXPECT_FALSE(r.Weapon_Have[2] || r.Char_Have[2]);
        EXPECT_EQ(engine->prefs().getInt("firstrun"), 2);
        EXPECT_TRUE(engine->prefs().hasKey("gunlv"));
        EXPECT_TRUE(engine->log().contains(
            std::string("the earlier release's save was carried over as far as it could be read: ") + save.problem));
        // The success line and the "as far as it could be read" line exclude each other.
        EXPECT_FALSE(engine->log().contains("data array change complete"));
        // Closes the store before the next start opens the same folder.
        engine.reset();
        EXPECT_FALSE(start()->log().containsPart("carried over")) << "the step is not tried again";
    }
}

// Millions of line feeds in every array: each element the record takes reads as empty, the step
// ends once, and only those elements are split out of the text (one string per line feed of
// ten megabytes would be hundreds of megabytes, at every start).
TEST_F(SaveStartTest, AnEarlierSaveOfMillionsOfLineFeedsEndsTheStepOnce) {
    // 10 << 20 is 10,485,760 line feeds, which would split into 10,485,761 empty pieces, of which
    // the record takes at most ten per array.
    const std::string feeds(10 << 20, '\n');
    { writeLegacySave(*bare(), feeds, feeds, feeds); }
    auto engine = start();
    GameData r = storedRecord(*engine);
    EXPECT_EQ(r.gold, 2500);
    EXPECT_FALSE(r.Weapon_Have[0] || r.Char_Have[0]);
    EXPECT_EQ(engine->prefs().getInt("firstrun"), 2);
    int lines = 0;
    // The comparison adds 1 for a matching line and 0 otherwise, so the sum counts the reports;
    // contains() alone would not notice a second one.
    for (const std::string& line : engine->log().lines()) lines += line.find("carried over") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // An empty piece reads as "not owned" in the flag arrays but is no number, so all five levels
    // are named.
    EXPECT_TRUE(engine->log().containsPart("'gunlv' elements 0, 1, 2, 3, 4 are not whole numbers"));
    engine.reset();
    EXPECT_FALSE(start()->log().containsPart("carried over"));
}

// Marker 2 is what a finished carry-over leaves. The record is missing here, so one is still
// created, but it gets no first-run grants and neither step line is logged.
TEST_F(SaveStartTest, MarkerTwoGrantsNothingAndLogsNothing) {
    { bare()->prefs().setInt("firstrun", 2); }
    auto engine = start();
    EXPECT_TRUE(testing_support::linesInOrder(engine->log().lines(), {"FIRST DATA", "English", "NotFound : gameData Key",
                                                                      "Data Create : 데이터 생성"}));
    EXPECT_FALSE(engine->log().contains("firstr array change complete"));
    EXPECT_FALSE(engine->log().contains("이미 업데이트된 데이터 완료"));
    EXPECT_FALSE(storedRecord(*engine).Weapon_Have[0]);
}

TEST_F(SaveStartTest, UnreadableRecordIsKeptAsideBeforeAnythingOverwritesIt) {
    {
        auto engine = bare();
        engine->prefs().setString(PlayerPrefsPro2::PreferenceKey("gameData"), "garbage==");
    }
    {
        auto engine = start();
        EXPECT_TRUE(engine->log().contains("Data Load : 기존데이터"));
        EXPECT_TRUE(engine->log().containsPart("cannot load the player record"));
        EXPECT_TRUE(engine->log().containsPart("the unreadable player record is kept under 'gameData.unreadable."));
        // A record that exists but cannot be read must not be taken for a first run.
        EXPECT_FALSE(engine->log().contains("FIRST DATA"));
        DataManager* data = DataManager::Instance(*engine);
        // The failed load leaves a default record in memory, not a partly filled one.
        EXPECT_EQ(data->gameData, GameData{});
        data->SaveData();  // what any writer does next
        EXPECT_TRUE(PlayerPrefsPro2::GetClass<GameData>(engine->prefs(), "gameData").ok());
    }
    // The game is closed: look into the file as support staff would.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir->path() / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    // The cast lets LIKE compare the key as text even if it is stored as a blob, and the trailing
    // % accepts whatever follows the prefix.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE CAST(key AS TEXT) LIKE 'gameData.unreadable.%'", -1,
                                 &q, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    // SQLite owns this text and frees it with the statement, so the comparison has to come before
    // the finalize.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "garbage==");
    sqlite3_finalize(q);
    sqlite3_close(db);
}

// The disk is full for as long as this lives: no file of the process may grow or be written.
class DiskFull {
public:
    DiskFull() {
        // By default a write beyond the size limit kills the process with this signal. Once it is
        // ignored the write fails with an error instead, which is what the save code has to
        // handle.
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &before_);
        // Only the soft limit drops to zero. Keeping the hard limit is what allows the destructor
        // to raise the soft one again without special rights.
        const rlimit none{0, before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~DiskFull() { setrlimit(RLIMIT_FSIZE, &before_); }
    // A copy would restore the limit when it is destroyed, ending the full disk while the original
    // is still alive.
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    rlimit before_{};
};

// Keys kept for unreadable records, with their kind and value as SQLite shows them.
std::vector<std::string> keptCopies(const std::filesystem::path& dir) {
    sqlite3* db = nullptr;
    sqlite3_open((dir / "prefs.sqlite").c_str(), &db);
    sqlite3_stmt* q = nullptr;
    // Sorting by the second column, the value, makes the result independent of the order in which
    // the copies were kept.
    sqlite3_prepare_v2(db, "SELECT kind, value FROM prefs WHERE CAST(key AS TEXT) LIKE 'gameData.unreadable.%' ORDER BY 2",
                       -1, &q, nullptr);
    std::vector<std::string> rows;
    // If the statement could not be prepared, q is still null: the loop is skipped, finalizing
    // null does nothing, and the caller gets an empty list.
    while (q && sqlite3_step(q) == SQLITE_ROW)
        rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) + "|" +
                       reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
    sqlite3_finalize(q);
    sqlite3_close(db);
    return rows;
}

// A start alone does not overwrite the unreadable row, so the second start meets "garbage==" again
// and must recognise the copy it already has. The integer row is new content and gets a second
// copy, with its kind preserved.
TEST_F(SaveStartTest, UnreadableRecordsAreKeptExactlyAndOncePerContent) {
    const std::string recordKey = PlayerPrefsPro2::PreferenceKey("gameData");
    { bare()->prefs().setString(recordKey, "garbage=="); }
    { auto first = start(); }
    { auto again = start(); EXPECT_TRUE(again->log().containsPart("was kept earlier under 'gameData.unreadable.")); }
    { bare()->prefs().setInt(recordKey, 12345); }  // a row of another kind
    { auto other = start(); }
    EXPECT_EQ(keptCopies(dir->path()), (std::vector<std::string>{"int|12345", "string|garbage=="}));
}

TEST_F(SaveStartTest, AKeptCopyIsOnlyReportedWhenItIsThere) {
    { bare()->prefs().setString(PlayerPrefsPro2::PreferenceKey("gameData"), "garbage=="); }
    {
        // Built by hand instead of with start(), because the disk has to fill up after the scene
        // is loaded and before the first frame tries to keep the copy.
        testing_support::TestEngineOptions o;
        o.dataDir = dir->path();
        auto engine = makeEngine(o);
        ASSERT_TRUE(engine->loadSceneNow("start").ok());
        {
            DiskFull full;
            engine->runFrames(1);
        }
        EXPECT_TRUE(engine->log().containsPart("the unreadable player record could not be kept: "));
        EXPECT_FALSE(engine->log().containsPart("is kept under"));
        DataManager::Instance(*engine)->SaveData();  // space again, but the only copy must not go
        // The save was refused although the disk has room again: with no copy kept, this row is
        // the only place the content exists.
        EXPECT_EQ(engine->prefs().getString(PlayerPrefsPro2::PreferenceKey("gameData")), "garbage==");
    }
    EXPECT_TRUE(keptCopies(dir->path()).empty());
    auto engine = start();  // the next start keeps it
    EXPECT_TRUE(engine->log().containsPart("is kept under 'gameData.unreadable."));
    engine.reset();
    EXPECT_EQ(keptCopies(dir->path()), std::vector<std::string>{"string|garbage=="});
}

// A kill between the first record's save and the first-run step leaves a record that owns
// nothing and a "firstrun" that says the step is still due: the next start finishes it.
TEST_F(SaveStartTest, AnInterruptedFirstRunIsFinishedAtTheNextStart) {
    // The record as it stands before the grants: name and inventory are set, but no weapon or skin
    // is owned.
    GameData firstRecord;
    firstRecord.playerName = "3fa9c1Player";
    firstRecord.InventoryWeapon = {0, 1, 2};
    auto storeFirstRecord = [&](platform::Engine& engine) {
        // The key string has to be set before the record can be written, and a bare engine has not
        // run the start scene that normally sets it.
        PlayerPrefsPro2::Init("QUOKKAWING");
        // A failed ASSERT returns from this lambda only; the test itself goes on.
        ASSERT_TRUE(PlayerPrefsPro2::SetClass(engine.prefs(), "gameData", firstRecord).ok());
    };
    { storeFirstRecord(*bare()); }
    {
        auto engine = start();
        EXPECT_TRUE(testing_support::linesInOrder(engine->log().lines(), {"Data Load : 기존데이터", "firstr array change complete"}));
        GameData r = storedRecord(*engine);
        EXPECT_TRUE(r.Weapon_Have[0] && r.Char_Have[0] && r.Char_Have[1]);
        EXPECT_EQ(r.playerName, "3fa9c1Player");
        EXPECT_EQ(engine->prefs().getInt("firstrun"), 3);
    }
    // The same interruption with an earlier save behind it: marker 1 is still there, so the next
    // start must finish the carry-over even though a record already exists.
    dir = std::make_unique<TempDir>();
    {
        auto engine = bare();
        writeLegacySave(*engine, "1\n1\n0\n0\n0", "3\n1\n0\n0\n0", "1\n1\n0\n0\n0\n0\n0\n0\n0\n0");
        storeFirstRecord(*engine);
    }
    auto engine = start();
    GameData r = storedRecord(*engine);
    EXPECT_EQ(r.gold, 2500);
    EXPECT_TRUE(r.Weapon_Have[1]);
    EXPECT_EQ(r.Weapon_Lv[0], 3);
    EXPECT_EQ(engine->prefs().getInt("firstrun"), 2);
    engine.reset();
    // "change complete" is part of both the first-run line and the carry-over line, so one check
    // rules out either step.
    EXPECT_FALSE(start()->log().containsPart("change complete")) << "a finished step is not run again";
}

TEST_F(SaveStartTest, StoredNumbersOutsidePlayAreBroughtIntoRange) {
    {
        auto engine = bare();
        // Marker 3 keeps both steps from running, so the numbers below come from the stored record
        // alone.
        engine->prefs().setInt("firstrun", 3);
        GameData stored;
        stored.gold = -2147483639;
        stored.Weapon_Lv[0] = std::numeric_limits<std::int32_t>::max();
        stored.Weapon_Lv[1] = -4;
        stored.Weapon_Lv[2] = 7;
        PlayerPrefsPro2::Init("QUOKKAWING");
        ASSERT_TRUE(PlayerPrefsPro2::SetClass(engine->prefs(), "gameData", stored).ok());
    }
    auto engine = start();
    const GameData& r = DataManager::Instance(*engine)->gameData;
    EXPECT_EQ(r.gold, 0);
    EXPECT_EQ(r.Weapon_Lv[0], kMaxWeaponLevel);
    EXPECT_EQ(r.Weapon_Lv[1], 0);
    // A level already within range is left as it was.
    EXPECT_EQ(r.Weapon_Lv[2], 7);
    EXPECT_TRUE(engine->log().containsPart("were brought into range"));
    // The sum would pass the 32-bit maximum by 995 and stops at the maximum instead.
    EXPECT_EQ(addGold(std::numeric_limits<std::int32_t>::max() - 5, 1000), std::numeric_limits<std::int32_t>::max());
    // addGold() has no floor at zero: 10 - 1000 gives -990. Negative gold becomes 0 when the
    // record is loaded.
    EXPECT_EQ(addGold(10, -1000), -990);
}

TEST_F(SaveStartTest, AFailedSaveIsShownAndTheNextChangeSavesAgain) {
    auto engine = start();
    DataManager* data = DataManager::Instance(*engine);
    auto* gui = engine->findSystem<platform::GuiOverlay>();
    ASSERT_NE(gui, nullptr);
    // Runs a frame first, so that the overlay items reflect the latest save and not the one before
    // it.
    auto noticeDrawn = [&] {
        engine->runFrames(1);
        for (const auto& item : gui->items())
            if (item.text == DataManager::kSaveFailedNotice) return true;
        return false;
    };
    EXPECT_FALSE(noticeDrawn());
    {
        DiskFull full;
        data->gameData.gold = 700;
        data->SaveData();
    }
    EXPECT_TRUE(engine->log().containsPart("cannot save the player record: "));
    EXPECT_TRUE(noticeDrawn());
    // The failed save left the old record whole: 700 exists only in memory.
    EXPECT_EQ(testing_support::storedGold(*data), 0);
    data->gameData.gold = 800;  // the next change
    data->SaveData();
    EXPECT_FALSE(noticeDrawn());
    EXPECT_EQ(testing_support::storedGold(*data), 800);
}

TEST_F(SaveStartTest, SingletonFindsOrMakesTheManager) {
    auto engine = bare();
    DataManager* made = DataManager::Instance(*engine);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "_DataManager");
    EXPECT_TRUE(made->gameObject().survivesSceneChanges());
    EXPECT_EQ(DataManager::Instance(*engine), made);
    engine->remove(made->gameObject());
    // The removal is carried through by a frame; the count at the end shows that the removed
    // manager is gone and one new manager took its place.
    engine->runFrames(1);
    DataManager* again = DataManager::Instance(*engine);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(engine->world().findComponents<DataManager>().size(), 1u);
}

TEST_F(SaveStartTest, LoadingTheStartSceneAgainKeepsTheFirstManagerLive) {
    auto engine = start();
    DataManager* first = DataManager::Instance(*engine);
    ASSERT_TRUE(engine->loadSceneNow("start").ok());
    engine->runFrames(1);
    // The first manager survives the scene change and the reloaded scene brings its own, so two
    // exist while Instance() must go on returning the first.
    EXPECT_EQ(engine->world().findComponents<DataManager>().size(), 2u);
    EXPECT_EQ(DataManager::Instance(*engine), first);
    EXPECT_TRUE(engine->log().contains("Data Load : 기존데이터"));
}

TEST_F(SaveStartTest, DeleteThenSaveLeavesOnlyTheRecord) {
    auto engine = start();
    DataManager* data = DataManager::Instance(*engine);
    engine->sendMessage(data->gameObject(), "DeleteAll");
    engine->sendMessage(data->gameObject(), "SaveData");
    auto& s = engine->prefs();
    EXPECT_TRUE(PlayerPrefsPro2::HasKey(s, "gameData"));
    // The first run had written all of these. DeleteAll clears them, and SaveData writes back
    // nothing but the record.
    for (const char* key : {"USERID", "Language", "gunnum", "sensity", "firstrun"}) EXPECT_FALSE(s.hasKey(key)) << key;
    EXPECT_TRUE(data->gameData.Weapon_Have[0]) << "the live record is untouched";
}

TEST_F(SaveStartTest, AManagerWithoutTheKeyStringNeverTouchesTheRecord) {
    { auto first = start(); }
    std::string stored;
    {
        auto engine = bare();
        stored = engine->prefs().getString(PlayerPrefsPro2::PreferenceKey("gameData"));
        // The key string belongs to the process, not to the engine, so the one set by the earlier
        // start() would otherwise still be in force.
        PlayerPrefsPro2::Forget();  // a run that never saw the start scene
        DataManager* data = DataManager::Instance(*engine);
        engine->runFrames(1);
        EXPECT_TRUE(engine->log().containsPart("the player record stays closed"));
        data->gameData.gold = 999;
        data->SaveData();
        EXPECT_TRUE(engine->log().containsPart("cannot save the player record"));
        // Compares the raw text, which shows an untouched row without having to open the record.
        EXPECT_EQ(engine->prefs().getString(PlayerPrefsPro2::PreferenceKey("gameData")), stored);
    }
    auto engine = start();
    EXPECT_TRUE(DataManager::Instance(*engine)->gameData.Weapon_Have[0]) << "the real record is still there";
}

TEST_F(SaveStartTest, LoadDataWithoutRecordLogs) {
    auto engine = bare();
    // With the key string set, LoadData() gets as far as looking for the record, which is the case
    // meant here.
    PlayerPrefsPro2::Init("QUOKKAWING");
    DataManager::Instance(*engine)->LoadData();
    EXPECT_TRUE(engine->log().contains("NotFound : gameData Key"));
}

}  // namespace
