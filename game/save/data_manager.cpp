#include "game/save/data_manager.h"

#include <algorithm>
#include <optional>

#include "game/save/first_run_script.h"
#include "game/save/player_prefs_pro2.h"
#include "platform/gui/gui.h"

namespace {
const char* const kLanguages[] = {"English", "Korean", "Japanese", "Chinese", "Thai",
                                  "Indonesian", "Russian", "Vietnamese"};
}  // namespace

void DataManager::describe(platform::TypeBuilder<DataManager>& t) {
    t.field("ThisScene", &DataManager::ThisScene).field("TestMode", &DataManager::TestMode);
    t.field("SecretKey", &DataManager::SecretKey);
    t.message("SaveData", &DataManager::SaveData).message("LoadData", &DataManager::LoadData);
    t.message("DeleteAll", &DataManager::DeleteAll);
}

int DataManager::LanguageIndex(const std::string& name) {
    for (int i = 0; i < 8; ++i)
        if (name == kLanguages[i]) return i;
    return 8;
}

void DataManager::onCreate() {
    // A manager made on demand in a later scene has no key string of its own; the store keeps
    // the key the start scene's manager gave it, so the record is never written under another.
    if (!SecretKey.empty()) PlayerPrefsPro2::Init(SecretKey);
    gameObject().markSurviveSceneChanges();
}

void DataManager::onStart() {
    auto& store = engine().prefs();
    if (!PlayerPrefsPro2::IsInitialised()) {
        // Started without the start scene's key string: the stored record can be neither
        // read nor written, so it is left exactly as it is (every save is refused too).
        log("the player record stays closed: no data manager with the store's key string has started");
        return;
    }
    const bool stored = PlayerPrefsPro2::HasKey(store, kRecordKey);
    if (!store.lastError().empty()) return closeRecord(store.lastError());
    if (stored) return loadStoredRecord();
    if (engine().activeSceneName() != ThisScene) return;
    createFirstRecord();
}

void DataManager::loadStoredRecord() {
    auto& store = engine().prefs();
    log("Data Load : 기존데이터");
    auto stored = PlayerPrefsPro2::GetClass<GameData>(store, kRecordKey);
    if (!store.lastError().empty()) return closeRecord(store.lastError());
    if (!stored) {
        log("cannot load the player record: " + stored.error());
        keepUnreadableRecord();
        openLedger();
        return;
    }
    gameData = std::move(*stored);
    if (clampToPlayableRange(gameData))
        log("the stored player record held gold below 0 or weapon levels outside 0.." +
            std::to_string(kMaxWeaponLevel) + "; they were brought into range");
    openLedger();
    completeFirstRun();
}

void DataManager::openLedger() { log(std::string(kLedgerPrefix) + "opening balance " + std::to_string(gameData.gold)); }

void DataManager::noteGold(std::int32_t before, const std::string& cause) {
    const std::int64_t change = std::int64_t{gameData.gold} - before;
    log(std::string(kLedgerPrefix) + (change >= 0 ? "+" : "") + std::to_string(change) + " " + cause + ", balance " +
        std::to_string(gameData.gold));
}

// The first record is saved before the starting items are given (or an earlier release's save
// is carried over); a start after a kill between the two finishes the step, as "firstrun" still
// says it is due.
void DataManager::completeFirstRun() {
    if (engine().activeSceneName() != ThisScene) return;
    FirstRun_Script* firstRun = FirstRun_Script::instance.in(engine());
    const int state = engine().prefs().getInt("firstrun");
    if (firstRun && (state == 0 || state == 1)) firstRun->GETOLDDATA();
}

void DataManager::closeRecord(const std::string& why) {
    recordClosed_ = true;
    log("cannot read the player record, so it is left as it is and nothing will be saved: " + why);
}

void DataManager::createFirstRecord() {
    log("FIRST DATA");
    gameData.playerName = CheckID();
    CheckLanguage();
    gameData.gold = 0;
    gameData.gem = 0;
    gameData.InventoryWeapon[0] = 0;
    gameData.InventoryWeapon[1] = 1;
    gameData.InventoryWeapon[2] = 2;
    SaveData();
    openLedger();
    if (FirstRun_Script* firstRun = FirstRun_Script::instance.in(engine())) firstRun->GETOLDDATA();
    log("NotFound : gameData Key");
    log("Data Create : 데이터 생성");
}

// The blank record would replace an unreadable one at the next save; keep the stored value
// aside first, exactly as stored and once per distinct content, so progress can be recovered.
void DataManager::keepUnreadableRecord() {
    auto& store = engine().prefs();
    const std::string recordKey = PlayerPrefsPro2::PreferenceKey(kRecordKey);
    const std::optional<std::string> form = store.storedForm(recordKey);
    if (!form) return cannotKeep(store.lastError());
    const platform::codec::Md5Digest digest = platform::codec::md5(*form);
    std::string key = kUnreadablePrefix;
    static const char* const kHex = "0123456789abcdef";
    for (std::uint8_t b : digest) key += kHex[b >> 4], key += kHex[b & 15];
    if (store.hasKey(key)) {
        log("the unreadable player record was kept earlier under '" + key + "'; playing on with a blank record");
        return;
    }
    const platform::Status copied = store.copyKey(recordKey, key);
    if (!copied || !store.hasKey(key) || store.storedForm(key) != form)
        return cannotKeep(copied ? std::string("the copy is not in the store") : copied.error());
    log("the unreadable player record is kept under '" + key + "'; playing on with a blank record");
}

// Without a kept copy the first save would destroy the only one: the record stays where it is,
// nothing is saved this run, and the next start tries to keep it again.
void DataManager::cannotKeep(const std::string& why) {
    recordClosed_ = true;
    log("the unreadable player record could not be kept: " + why +
        "; it is left where it is and nothing will be saved until it can be");
}

void DataManager::SaveData() {
    if (recordClosed_) {
        log("cannot save the player record: the stored one could not be read or kept at the start");
        return showSaveNotice();
    }
    platform::Status saved = PlayerPrefsPro2::SetClass(engine().prefs(), kRecordKey, gameData);
    if (saved) {
        noticeUntil_ = -1;
        return;
    }
    log("cannot save the player record: " + saved.error());
    showSaveNotice();
}

void DataManager::showSaveNotice() { noticeUntil_ = engine().time().unscaledTime + kNoticeSeconds; }

bool DataManager::saveNoticeShown() const { return engine().time().unscaledTime < noticeUntil_; }

void DataManager::LoadData() {
    auto& store = engine().prefs();
    if (!PlayerPrefsPro2::HasKey(store, kRecordKey)) {
        log("NotFound : gameData Key");
        return;
    }
    auto stored = PlayerPrefsPro2::GetClass<GameData>(store, kRecordKey);
    if (!stored) {
        log("cannot load the player record: " + stored.error());
        return;
    }
    const std::int32_t before = gameData.gold;
    gameData = std::move(*stored);
    clampToPlayableRange(gameData);
    noteGold(before, "record reloaded");
}

std::string DataManager::CheckID() {
    auto& store = engine().prefs();
    std::string name = store.getString("USERID");
    if (name.empty()) {
        name = engine().device().uniqueIdentifier.substr(0, 6) + "Player";
        store.setString("USERID", name);
    }
    UserID = name;
    return name;
}

void DataManager::CheckLanguage() {
    const std::string& language = engine().device().languageName;
    engine().prefs().setInt("Language", LanguageIndex(language));
    log(language);
}

// A box at the top centre, clear of the HUD's corners, over whatever the scene shows.
void DataManager::drawSaveNotice(platform::GuiOverlay& gui) {
    const platform::Vec2 screen = gui.screenSize();
    const float width = std::min(560.0f, screen.x - 20);
    const platform::Rect strip{(screen.x - width) / 2, 20, width, 30};
    const platform::Color before = gui.color();
    gui.setColor({1.0f, 0.85f, 0.3f, 1.0f});
    gui.textArea(strip, kSaveFailedNotice);
    gui.setColor(before);
}

void DataManager::DeleteAll() { PlayerPrefsPro2::DeleteAll(engine().prefs()); }

void DataManager::onGui() {
    auto* gui = engine().findSystem<platform::GuiOverlay>();
    if (!gui) return;
    if (saveNoticeShown()) drawSaveNotice(*gui);
    if (!TestMode) return;
    if (gui->button({100, 10, 100, 100}, "SaveData")) SaveData();
    if (gui->button({210, 10, 100, 100}, "LoadData")) LoadData();
    if (gui->button({110, 210, 100, 100}, "Delete")) DeleteAll();
}
