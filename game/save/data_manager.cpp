#include "game/save/data_manager.h"

#include <chrono>

#include "game/save/first_run_script.h"
#include "game/save/player_prefs_pro2.h"
#include "platform/gui/gui.h"

namespace {
constexpr const char* kRecordKey = "gameData";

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
    if (PlayerPrefsPro2::HasKey(store, kRecordKey)) {
        log("Data Load : 기존데이터");
        auto stored = PlayerPrefsPro2::GetClass<GameData>(store, kRecordKey);
        if (stored) {
            gameData = std::move(*stored);
        } else {
            log("cannot load the player record: " + stored.error());
            keepUnreadableRecord();
        }
        return;
    }
    if (engine().activeSceneName() != ThisScene) return;
    createFirstRecord();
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
    if (FirstRun_Script* firstRun = FirstRun_Script::instance.get()) firstRun->GETOLDDATA();
    log("NotFound : gameData Key");
    log("Data Create : 데이터 생성");
}

// The blank record would replace an unreadable one at the next save; keep the stored text
// aside first, so the player's progress can still be recovered.
void DataManager::keepUnreadableRecord() {
    auto& store = engine().prefs();
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
    std::string key = kUnreadablePrefix + std::to_string(seconds);
    store.setString(key, store.getString(PlayerPrefsPro2::PreferenceKey(kRecordKey)));
    log("the unreadable player record is kept under '" + key + "'; playing on with a blank record");
}

void DataManager::SaveData() {
    platform::Status saved = PlayerPrefsPro2::SetClass(engine().prefs(), kRecordKey, gameData);
    if (!saved) log("cannot save the player record: " + saved.error());
}

void DataManager::LoadData() {
    auto& store = engine().prefs();
    if (!PlayerPrefsPro2::HasKey(store, kRecordKey)) {
        log("NotFound : gameData Key");
        return;
    }
    auto stored = PlayerPrefsPro2::GetClass<GameData>(store, kRecordKey);
    if (stored) gameData = std::move(*stored);
    else log("cannot load the player record: " + stored.error());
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

void DataManager::DeleteAll() { PlayerPrefsPro2::DeleteAll(engine().prefs()); }

void DataManager::onGui() {
    if (!TestMode) return;
    auto* gui = engine().findSystem<platform::GuiOverlay>();
    if (!gui) return;
    if (gui->button({100, 10, 100, 100}, "SaveData")) SaveData();
    if (gui->button({210, 10, 100, 100}, "LoadData")) LoadData();
    if (gui->button({110, 210, 100, 100}, "Delete")) DeleteAll();
}
