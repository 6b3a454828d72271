// What the autoplay bot writes: a line for each hunt that ends and, at the end of a run, the
// stored record as the store holds it, for a soak to hold against the gold ledger.
#include <ctime>
#include <utility>

#include "app/autoplay.h"
#include "game/hunt/hunt_counters.h"
#include "game/hunt/hunting_ammo.h"
#include "game/save/save.h"
#include "platform/prefs/prefs.h"
#include "platform/system/system.h"

namespace {

// "0 (level 3), 1 (level 0)" for the owned rifles; "0, 1, 4" for the owned skins.
std::string owned(const std::vector<bool>& have, const std::vector<std::int32_t>* levels) {
    std::string text;
    for (std::size_t i = 0; i < have.size(); ++i) {
        if (!have[i]) continue;
        text += (text.empty() ? "" : ", ") + std::to_string(i);
        if (levels) text += " (level " + std::to_string(i < levels->size() ? (*levels)[i] : 0) + ")";
    }
    return text.empty() ? "none" : text;
}

}  // namespace

// A hunt is played once it ends (cleared or lost) or is left from the pause form, which the
// first frame without its controller tells (the counters, statics, hold its last figures).
bool AutoplayBot::countHunt() {
    if (!engine_.world().findComponent<Game>()) {
        const bool left = hunt_.on && !hunt_.ended;
        if (left) reportHunt("left");
        hunt_ = {};
        return left && done();
    }
    if (!hunt_.on) {
        hunt_.on = true;
        hunt_.started = std::clock();
        hunt_.mission = engine_.world().findComponent<hunting_ammo>() != nullptr;
        hunt_.survival = survivalTurn_ && !hunt_.mission;
        hunt_.where = engine_.activeSceneName();
        if (hunt_.mission) hunt_.where += " stage " + std::to_string(engine_.prefs().getInt("stage"));
    }
    if (hunt_.ended) return false;
    ++hunt_.frames;
    // The hunt's gold is banked in the first frame of its end: the line waits a frame for it.
    const bool over = counters().game_state == Game::kCleared || counters().game_state == Game::kGameOver;
    if (!over) hunt_.endingSeen = false;
    if (!over || !std::exchange(hunt_.endingSeen, true)) return false;
    hunt_.ended = true;
    reportHunt(counters().game_state == Game::kCleared ? "cleared" : "lost");
    return done();
}

HuntCounters& AutoplayBot::counters() const { return Game::counters(engine_); }

bool AutoplayBot::done() const { return options_.hunts && huntsPlayed_ >= *options_.hunts; }

// "autoplay: hunt 7 cleared on game_mission stage 3: 4 kills, 36 gold, 1834 frames", and for a
// soak ", 0.43 ms a frame, resident 182.3 MB": processor time, which other programs on the machine
// disturb less than the wall clock does (and which no run repeats byte for byte).
void AutoplayBot::reportHunt(const char* how) {
    ++huntsPlayed_;
    std::string line = "autoplay: hunt " + std::to_string(huntsPlayed_) + " " + how + " on " + hunt_.where + ": " +
                       std::to_string(counters().killed_mon) + " kills, " + std::to_string(counters().gold) + " gold, " +
                       std::to_string(hunt_.frames) + " frames";
    if (options_.measure) {
        const double spent = 1000.0 * static_cast<double>(std::clock() - hunt_.started) / CLOCKS_PER_SEC;
        line += ", " + fixedDecimals(spent / static_cast<double>(hunt_.frames), 3) + " ms a frame, resident " +
                fixedDecimals(static_cast<double>(platform::residentMemoryBytes()) / (1024.0 * 1024.0), 1) + " MB";
    }
    engine_.log().write(line);
}

// The record read back from the store, not the live copy: what a player would find at the next start.
void AutoplayBot::finish() {
    finished_ = true;
    liftAimFinger();
    holdBreath(false);
    walk({});
    auto stored = PlayerPrefsPro2::GetClass<GameData>(engine_.prefs(), DataManager::kRecordKey);
    if (!stored) {
        engine_.log().write("autoplay: the stored record cannot be read: " + stored.error());
    } else {
        engine_.log().write("autoplay: stored record: gold " + std::to_string(stored->gold) + "; rifles " +
                            owned(stored->Weapon_Have, &stored->Weapon_Lv) + "; skins " +
                            owned(stored->Char_Have, nullptr));
    }
    engine_.log().write("autoplay: " + std::to_string(huntsPlayed_) + " hunts played; the run ends");
    engine_.requestQuit();
}
