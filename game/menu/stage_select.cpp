/*
 * Turns button messages into stored preferences and scene loads for two screens that show one page
 * at a time. Starting a screen resets its page index and redraws; the arrows step the index within
 * its bounds and redraw, hiding pages before showing the current one. The chosen stage or map is
 * stored before the scene change is asked for. Mode 1 is stored as soon as the mission screen
 * starts, mode 0 only when a survival map is picked.
 */
#include "game/menu/stage_select.h"

#include <algorithm>

#include "game/menu/scene_flow.h"
#include "platform/prefs/prefs.h"

namespace {
// An empty entry is skipped, so a gap in a list does not stop the entries after it.
void setShown(const platform::ObjectRef& o, bool shown) {
    if (o) o->setActive(shown);
}
// Only the first `count` entries that exist are touched.
int clampCount(int count, std::size_t size) { return std::max(0, std::min(count, static_cast<int>(size))); }
}  // namespace

void stage_select_script::describe(platform::TypeBuilder<stage_select_script>& t) {
    t.field("max_chap", &stage_select_script::max_chap).field("stageob", &stage_select_script::stageob);
    t.field("btn_stage", &stage_select_script::btn_stage).field("max_stage", &stage_select_script::max_stage);
    t.message("btn_right", &stage_select_script::btn_right).message("btn_left", &stage_select_script::btn_left);
    t.message("gamestart", &stage_select_script::gamestart).message("tomainsc", &stage_select_script::tomainsc);
}

void stage_select_script::onStart() {
    chapter = 0;
    check_stage();
    showChapter();
    engine().prefs().setInt("mode", 1);
}

void stage_select_script::check_stage() {
    // Hiding comes first so the loop below has the last word. Entries from max_stage on are not
    // hidden here and keep their state unless unlocked.
    for (int i = 0, n = clampCount(max_stage, btn_stage.size()); i < n; ++i) setShown(btn_stage[i], false);
    int cleared = engine().prefs().getInt("clear_stage");
    if (cleared < 0) {
        log("stage_select_script: stored clear_stage " + std::to_string(cleared) +
            " is below 0; the first stage button is offered");
        cleared = 0;
    }
    // A stored number can be anything up to the int range; past the last button every stage
    // is open already, and the one after the highest cannot overflow.
    cleared = std::min(cleared, static_cast<int>(btn_stage.size()));
    // With 10 buttons and 3 stages cleared, entries 0 to 3 are shown; with all 10 cleared, the
    // count of 11 is cut back to 10.
    for (int i = 0, n = clampCount(cleared + 1, btn_stage.size()); i < n; ++i) setShown(btn_stage[i], true);
}

void stage_select_script::showChapter() {
    for (int i = 0, n = clampCount(max_chap, stageob.size()); i < n; ++i) setShown(stageob[i], false);
    if (chapter >= 0 && chapter < static_cast<int>(stageob.size())) setShown(stageob[chapter], true);
}

void stage_select_script::btn_right() {
    if (chapter + 1 < max_chap) {
        ++chapter;
        showChapter();
    }
}

void stage_select_script::btn_left() {
    if (chapter > 0) {
        --chapter;
        showChapter();
    }
}

void stage_select_script::gamestart(int i) {
    engine().prefs().setInt("stage", i);
    menu_flow::goToScene(engine(), "loading_tomission", "stage_select_script.gamestart");
}

void stage_select_script::tomainsc() { menu_flow::goToScene(engine(), "main", "stage_select_script.tomainsc"); }

void SurSelect::describe(platform::TypeBuilder<SurSelect>& t) {
    t.field("MapOb", &SurSelect::MapOb);
    t.message("RightBtn", &SurSelect::RightBtn).message("LeftBtn", &SurSelect::LeftBtn);
    t.message("tosurvival", &SurSelect::tosurvival);
}

void SurSelect::onStart() {
    Number_Map = 0;
    showMap();
}

void SurSelect::showMap() {
    for (const auto& panel : MapOb) setShown(panel, false);
    if (Number_Map >= 0 && Number_Map < static_cast<int>(MapOb.size())) setShown(MapOb[Number_Map], true);
}

void SurSelect::RightBtn() {
    // The size is cast before 1 is subtracted: with no panels the bound is -1 and the index stays
    // 0, where an unsigned 0 - 1 would wrap to a huge value.
    if (Number_Map < static_cast<int>(MapOb.size()) - 1) {
        ++Number_Map;
        showMap();
    }
}

void SurSelect::LeftBtn() {
    if (Number_Map > 0) {
        --Number_Map;
        showMap();
    }
}

void SurSelect::tosurvival(int i) {
    auto& prefs = engine().prefs();
    prefs.setInt("SM", i);
    prefs.setInt("mode", 0);
    menu_flow::goToScene(engine(), "loading_tosurvival", "SurSelect.tosurvival");
}
