/*
 * Sets up the main menu from stored choices, then moves between its panels and to other scenes. On
 * start the preferences "gunnum" and "char" are used as indexes into the scene's lists, each
 * checked against the list's size first. Panel changes go through applyState, which keeps
 * state_main and the visible panel in step. Buttons that carry a choice to another scene store it
 * before asking for that scene.
 */
#include "game/menu/main_script.h"

#include "game/menu/scene_flow.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderers.h"
#include "platform/system/system.h"

namespace {
void setShown(const platform::ObjectRef& o, bool shown) {
    if (o) o->setActive(shown);
}
}  // namespace

void Main_Script::describe(platform::TypeBuilder<Main_Script>& t) {
    t.field("gunob", &Main_Script::gunob).field("charmat", &Main_Script::charmat);
    t.field("playerob", &Main_Script::playerob);
    t.field("UI_NORMAL", &Main_Script::UI_NORMAL).field("UI_EXIT", &Main_Script::UI_EXIT);
    t.field("UI_OPTION", &Main_Script::UI_OPTION);
    t.message("toexit_btn", &Main_Script::toexit_btn).message("tono", &Main_Script::tono);
    t.message("toexit", &Main_Script::toexit).message("tooption", &Main_Script::tooption);
    t.message("tolanguage", &Main_Script::tolanguage).message("Game_Start", &Main_Script::Game_Start);
    t.message("weapon_scene", &Main_Script::weapon_scene).message("char_scene", &Main_Script::char_scene);
    t.message("tomissionmode", &Main_Script::tomissionmode).message("tosound", &Main_Script::tosound);
    t.message("tofacebook", &Main_Script::tofacebook);
}

void Main_Script::onStart() {
    engine().time().setTimeScale(1);  // a hunt may have left the clock stopped
    showRifle();
    wearSkin();
    applyState(kNormal);
}

// Only the chosen model is switched on and nothing here hides the others, so they must start
// hidden for a single rifle to show. With three models, 0 to 2 pass and 3 is logged.
void Main_Script::showRifle() {
    int weapon = engine().prefs().getInt("gunnum");
    if (weapon >= 0 && weapon < static_cast<int>(gunob.size())) setShown(gunob[weapon], true);
    else log("Main_Script: stored weapon " + std::to_string(weapon) + " has no model; none is shown");
}

void Main_Script::wearSkin() {
    int skin = engine().prefs().getInt("char");
    if (skin < 0 || skin >= static_cast<int>(charmat.size())) {
        log("Main_Script: stored skin " + std::to_string(skin) + " has no material; the models keep theirs");
        return;
    }
    // Stops at the shorter of the list and the limit: of eight models the last two keep their
    // material, and a list of four is dressed whole.
    for (std::size_t i = 0; i < playerob.size() && i < kDressedModels; ++i) {
        if (!playerob[i]) continue;
        if (auto* r = playerob[i]->getComponent<platform::RendererComponent>()) r->setMaterial(charmat[skin]);
    }
}

void Main_Script::applyState(int state) {
    // Relies on the three states being consecutive numbers with kNormal lowest and kOption
    // highest; a state added outside that range would be ignored here.
    if (state < kNormal || state > kOption) return;
    state_main = state;
    setShown(UI_NORMAL, state == kNormal);
    setShown(UI_EXIT, state == kExit);
    setShown(UI_OPTION, state == kOption);
}

void Main_Script::onFrame() {
    if (state_main == kNormal && menu_flow::backPressed(engine())) applyState(kExit);
}

void Main_Script::toexit_btn() {
    if (state_main == kNormal) applyState(kExit);
}

// Has no guard on the current state, so both the exit confirmation and the options can return
// through it.
void Main_Script::tono() { applyState(kNormal); }

void Main_Script::toexit() { engine().requestQuit(); }

void Main_Script::tooption() { applyState(kOption); }

void Main_Script::tolanguage(int lan_num) {
    // Must be stored before the reload, since the language is read as a scene loads.
    engine().prefs().setInt("Language", lan_num);
    menu_flow::goToScene(engine(), "main", "Main_Script.tolanguage");
}

void Main_Script::Game_Start() {
    // Written on every survival start, as tomissionmode writes 1, so the mode of an earlier choice
    // does not carry over.
    engine().prefs().setInt("mode", 0);
    menu_flow::goToScene(engine(), "game_survival", "Main_Script.Game_Start");
}

void Main_Script::weapon_scene() { menu_flow::goToScene(engine(), "weapon", "Main_Script.weapon_scene"); }

void Main_Script::char_scene() { menu_flow::goToScene(engine(), "char", "Main_Script.char_scene"); }

void Main_Script::tomissionmode() {
    engine().prefs().setInt("mode", 1);
    menu_flow::goToScene(engine(), "stage_select", "Main_Script.tomissionmode");
}

void Main_Script::tofacebook() {
    platform::Status opened = platform::openInBrowser("");
    if (!opened.ok()) log("Main_Script.tofacebook: " + opened.error());
}
