#include "game/save/first_run_script.h"

#include <string>
#include <vector>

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

namespace {

constexpr std::size_t kLegacyWeapons = 5, kLegacySkins = 10;

// "'gunhave' holds 3 of 5 weapons" for an array that stops short; nothing when it reaches.
void noteShort(std::vector<std::string>& problems, const char* key, std::size_t held, std::size_t needed,
               const char* what) {
    if (held >= needed) return;
    std::string problem = "'";
    problem += key;
    problems.push_back(problem + "' holds " + std::to_string(held) + " of " + std::to_string(needed) + " " + what);
}

std::string joined(const std::vector<std::string>& parts, const char* between) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : between) + part;
    return out;
}

// "'gunlv' element 1 is not a whole number", or "elements 0, 3 are not ..." for several.
void noteBadLevels(std::vector<std::string>& problems, const std::vector<std::string>& indices) {
    if (indices.empty()) return;
    const bool one = indices.size() == 1;
    problems.push_back(std::string("'gunlv' element") + (one ? " " : "s ") + joined(indices, ", ") +
                       (one ? " is not a whole number" : " are not whole numbers"));
}

}  // namespace

// The earlier save is carried over element by element, as far as it reads: one that stops short,
// holds a bad level or is padded with millions of line feeds still ends the step ("firstrun" 2),
// so no later start pays for it again. What cannot be read keeps the first record's value and is
// named in the one log line; only the elements the record takes are ever split out of the text.
void FirstRun_Script::migrateLegacySave() {
    auto& store = engine().prefs();
    const std::vector<bool> gunHave = PlayerPrefsPro::GetBoolArray(store, "gunhave", kLegacyWeapons);
    const auto gunLv = PlayerPrefsPro::GetIntArrayEach(store, "gunlv", kLegacyWeapons);
    const std::vector<bool> charHave = PlayerPrefsPro::GetBoolArray(store, "charhave", kLegacySkins);
    DataManager* data = DataManager::Instance(engine());
    GameData& record = data->gameData;
    std::vector<std::string> problems;
    noteShort(problems, "gunhave", gunHave.size(), kLegacyWeapons, "weapons");
    noteShort(problems, "gunlv", gunLv.size(), kLegacyWeapons, "weapons");
    noteShort(problems, "charhave", charHave.size(), kLegacySkins, "skins");
    std::vector<std::string> badLevels;
    for (std::size_t i = 0; i < kLegacyWeapons; ++i) {
        if (i < gunHave.size()) record.Weapon_Have[i] = gunHave[i];
        if (i >= gunLv.size()) continue;
        if (gunLv[i]) record.Weapon_Lv[i] = *gunLv[i];
        else badLevels.push_back(std::to_string(i));
    }
    noteBadLevels(problems, badLevels);
    for (std::size_t i = 0; i < charHave.size(); ++i) record.Char_Have[i] = charHave[i];
    const std::int32_t before = record.gold;
    record.gold = store.getInt("gold");
    clampToPlayableRange(record);  // the earlier release's keys are stored numbers like any other
    data->SaveData();
    data->noteGold(before, "earlier release's save");
    store.setInt("firstrun", 2);
    if (problems.empty()) log("data array change complete");
    else log("the earlier release's save was carried over as far as it could be read: " + joined(problems, "; "));
}
