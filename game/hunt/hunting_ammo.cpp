/*
 * Prepares a mission from the stored stage number and watches for its end. onStart() places the
 * map, looks up the stage's row, and hands its ammunition to the shared hunt counters and its kill
 * target to misiion_num. onFrame() then compares the kill counter with that target and starts a
 * delayed routine, which sets the hunt state to cleared.
 */
#include "game/hunt/hunting_ammo.h"

#include "game/hunt/hunt_counters.h"
#include "platform/prefs/prefs.h"

namespace {

constexpr const char* kSM1 = "Survival_Map/SM1";
constexpr const char* kSM2 = "Survival_Map/SM2";
constexpr const char* kSM3 = "Survival_Map/SM3";

// stage -> kill target, hunt ammunition, map
constexpr hunting_ammo::Stage kStageTable[hunting_ammo::kStages] = {
    {3, 5, kSM1},   {3, 10, kSM1},  {4, 10, kSM1},  {4, 10, kSM1},  {5, 10, kSM1},
    {6, 10, kSM1},  {7, 12, kSM1},  {7, 12, kSM1},  {5, 14, kSM1},  {6, 20, kSM2},
    {7, 20, kSM2},  {7, 20, kSM2},  {8, 24, kSM2},  {10, 26, kSM2}, {6, 26, kSM2},
    {6, 26, kSM2},  {6, 26, kSM2},  {10, 22, kSM3}, {10, 23, kSM3}, {11, 24, kSM3},
    {11, 25, kSM3}, {10, 26, kSM3}, {10, 28, kSM3}, {10, 30, kSM3}, {11, 35, kSM3},
};

}  // namespace

const hunting_ammo::Stage* hunting_ammo::stage(int number) {
    return number >= 0 && number < kStages ? &kStageTable[number] : nullptr;
}

// onStart() takes the map from these ranges, not from the row's own map field, so a change to the
// stage table's maps must be made here too.
const char* hunting_ammo::mapFor(int number) {
    if (number <= 8) return kSM1;
    if (number <= 16) return kSM2;
    if (number <= 24) return kSM3;
    return nullptr;
}

void hunting_ammo::describe(platform::TypeBuilder<hunting_ammo>& t) {
    t.field("mission_max", &hunting_ammo::mission_max).field("stage_map", &hunting_ammo::stage_map);
    t.field("max_stage", &hunting_ammo::max_stage).field("end_nextob", &hunting_ammo::end_nextob);
}

// A missing template is logged and skipped, and the hunt goes on without it.
void hunting_ammo::place(const platform::TemplateRef& templ, const char* what) {
    if (templ.empty() || !engine().templateExists(templ.path)) {
        log(std::string("hunting_ammo: ") + what + " '" + templ.path + "' is not among the templates; it is left out");
        return;
    }
    engine().instantiate(templ);
}

void hunting_ammo::onStart() {
    clear_bool = false;
    int number = engine().prefs().getInt("stage");
    if (const char* map = mapFor(number)) place({map}, "map");
    const Stage* row = stage(number);
    if (!row) {
        log("hunting_ammo: stored stage " + std::to_string(number) + " has no setup; back to the main menu");
        engine().loadScene("main");
        return;
    }
    // Set only once a row is found. Without a row the target stays 0, which zero kills would
    // already meet, so onFrame() must not run its check.
    staged_ = true;
    misiion_num = row->killTarget;
    Game::counters(engine()).ammo = row->ammunition;
    // Stage 1 places entry 0 and stage 24 entry 23; stage 0 has no entry to place.
    if (number >= 1) {
        if (number - 1 < static_cast<int>(stage_map.size())) place(stage_map[number - 1], "stage layout");
        else log("hunting_ammo: stage " + std::to_string(number) + " has no layout in stage_map");
    }
    if (mission_max) mission_max->text = std::to_string(misiion_num);
}

void hunting_ammo::onFrame() {
    if (!staged_) return;  // leaving for the menu
    if (Game::counters(engine()).killed_mon >= misiion_num && !clear_bool) {
        // Raised before the routine starts, so later frames, where the kills still meet the
        // target, don't start a second one.
        clear_bool = true;
        startRoutine(clearAfterDelay());
    }
    // With max_stage at 24, clearing stage 24 hides the control and clearing 23 leaves it.
    if (Game::counters(engine()).game_state == Game::kCleared && engine().prefs().getInt("stage") >= max_stage && end_nextob)
        end_nextob->setActive(false);
}

platform::Routine hunting_ammo::clearAfterDelay() {
    co_await platform::waitSeconds(kClearDelay);
    Game::counters(engine()).game_state = Game::kCleared;
}
