// DataManager: owns the live player record for the whole run — opens the encrypted store,
// loads the record or makes the first one, and offers the one save every writer calls.
#pragma once
#include <cstdint>
#include <string>

#include "game/save/game_data.h"
#include "game/save/singleton.h"

namespace platform {
class GuiOverlay;
}

class DataManager : public Singleton<DataManager> {
public:
    using GameData = ::GameData;

    std::string ThisScene;   // the start scene: only there does a start without a record make one
    bool TestMode = false;   // draws the save/load/delete debug panel
    std::string SecretKey;   // key string of the encrypted store; scene data of the start scene
    GameData gameData;       // the live record, changed in place by its writers

    static void describe(platform::TypeBuilder<DataManager>& t);

    // Stores the whole live record. A failed save is logged and shown to the player for a few
    // seconds; the next change saves the whole record again.
    void SaveData();
    // Replaces the live record with the stored one, or logs that there is none.
    void LoadData();
    // One line of the gold ledger in the log: the record's gold moved from `before` to what it
    // holds now, for `cause` ("hunt banked", "pack 2", "weapon 3 bought (owned 1, level 0)").
    // Every writer of the gold calls it after its change; only the log hears of it, so a soak
    // can add up where the purse came from and check the stored record against it.
    void noteGold(std::int32_t before, const std::string& cause);
    // The record's name in the encrypted store.
    static constexpr const char* kRecordKey = "gameData";
    // Every ledger line begins so.
    static constexpr const char* kLedgerPrefix = "gold ledger: ";
    // The player name (made from the device identifier the first time) ; also kept in UserID.
    std::string CheckID();
    // Stores the OS language's index under "Language" and logs the language's name.
    void CheckLanguage();
    // The debug panel's "Delete": empties the whole store, leaving the live record alone.
    void DeleteAll();

    void onCreate() override;
    void onStart() override;
    void onGui() override;

    // Index of an OS language name in the game's language table (8 for any other).
    static int LanguageIndex(const std::string& osLanguageName);
    // The preference keys an unreadable record is kept under: this prefix, then a digest of the
    // kept value, so each distinct content is kept once.
    static constexpr const char* kUnreadablePrefix = "gameData.unreadable.";
    // What the player sees after a failed save, and for how many real seconds.
    static constexpr const char* kSaveFailedNotice = "Your progress could not be saved. It will be saved again at the next change.";
    static constexpr double kNoticeSeconds = 5.0;
    // Whether the save-failed notice is up this frame.
    bool saveNoticeShown() const;

private:
    void loadStoredRecord();
    // The ledger's first line: the gold of the record the run starts from.
    void openLedger();
    void keepUnreadableRecord();
    void cannotKeep(const std::string& why);
    void createFirstRecord();
    void completeFirstRun();
    // Stops every later save: the store could not be read, so writing could destroy the player's record.
    void closeRecord(const std::string& why);
    void showSaveNotice();
    void drawSaveNotice(platform::GuiOverlay& gui);
    std::string UserID;
    bool recordClosed_ = false;
    double noticeUntil_ = -1;  // unscaled clock time the save-failed notice stays up until
};
