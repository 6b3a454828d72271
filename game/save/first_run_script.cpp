/*
 * Moves a device out of its first-run state, steered by the "firstrun" number in the preference
 * store. The GETOLDDATA message reads that number and picks one of two working paths; each edits
 * DataManager's live record in place, calls SaveData and only then writes a new number. Neither 2
 * nor 3 leads to a further change, so a finished path is not run again.
 */
#include "game/save/first_run_script.h"

#include "game/save/data_manager.h"
#include "game/save/player_prefs_pro.h"

void FirstRun_Script::describe(platform::TypeBuilder<FirstRun_Script>& t) {
    t.message("GETOLDDATA", &FirstRun_Script::GETOLDDATA);
}

void FirstRun_Script::onCreate() { instance = platform::Ref<FirstRun_Script>(this); }

void FirstRun_Script::GETOLDDATA() {
    switch (engine().prefs().getInt("firstrun")) {
        case 0: giveStartingItems(); break;
        case 1: migrateLegacySave(); break;
        case 3: log("이미 업데이트된 데이터 완료"); break;
        default: break;
    }
}

void FirstRun_Script::giveStartingItems() {
    auto& store = engine().prefs();
    store.setInt("gunnum", 0);
    store.setFloat("sensity", 4.0f);
    DataManager* data = DataManager::Instance(engine());
    data->gameData.Char_Have[0] = true;
    data->gameData.Char_Have[1] = true;
    data->gameData.Weapon_Have[0] = true;
    data->SaveData();
    // Written after SaveData, so a run cut off in between still finds 0 and simply sets the same
    // flags again.
    store.setInt("firstrun", 3);
    log("firstr array change complete");
}

// Reads the whole earlier save first and changes the record only when all of it is good;
// otherwise the record stays as it is, "firstrun" stays 1 for a later release to retry.
void FirstRun_Script::migrateLegacySave() {
    auto& store = engine().prefs();
    std::vector<bool> gunHave = PlayerPrefsPro::GetBoolArray(store, "gunhave");
    auto gunLv = PlayerPrefsPro::GetIntArray(store, "gunlv");
    std::vector<bool> charHave = PlayerPrefsPro::GetBoolArray(store, "charhave");
    std::string problem;
    // The parse result is tested first because the size checks below dereference gunLv, which
    // holds no array after a failure.
    if (!gunLv) problem = gunLv.error();
    else if (gunHave.size() < 5) problem = "'gunhave' holds " + std::to_string(gunHave.size()) + " of 5 weapons";
    else if (gunLv->size() < 5) problem = "'gunlv' holds " + std::to_string(gunLv->size()) + " of 5 weapons";
    else if (charHave.size() < 10) problem = "'charhave' holds " + std::to_string(charHave.size()) + " of 10 skins";
    if (!problem.empty()) {
        log("the earlier release's save was not carried over: " + problem);
        return;
    }
    DataManager* data = DataManager::Instance(engine());
    GameData& record = data->gameData;
    // Longer arrays pass the checks above; entries past the fifth are ignored.
    for (int i = 0; i < 5; ++i) {
        record.Weapon_Have[i] = gunHave[i];
        record.Weapon_Lv[i] = (*gunLv)[i];
    }
    for (int i = 0; i < 10; ++i) record.Char_Have[i] = charHave[i];
    record.gold = store.getInt("gold");
    // A stored level of 14 becomes 10 and a gold of -5 becomes 0 before the save.
    clampToPlayableRange(record);  // the earlier release's keys are stored numbers like any other
    data->SaveData();
    store.setInt("firstrun", 2);
    log("data array change complete");
}
