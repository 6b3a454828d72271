// Main_Script: the main menu. Shows the chosen rifle and dresses the menu's player models in
// the chosen skin, switches between its three panels (menu, exit confirmation, options) and
// sends the player to the other screens.
#pragma once
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/render/material.h"

class Main_Script : public platform::Component {
public:
    static constexpr int kNormal = 0, kExit = 1, kOption = 2;
    // The player models the chosen skin dresses.
    static constexpr int kDressedModels = 6;

    std::vector<platform::ObjectRef> gunob;     // one rifle model per weapon index
    std::vector<platform::Material> charmat;    // one skin per character index
    std::vector<platform::ObjectRef> playerob;  // the menu's player models, each with a renderer
    int state_main = kNormal;                   // 0 menu, 1 exit confirmation, 2 options
    platform::ObjectRef UI_NORMAL, UI_EXIT, UI_OPTION;

    static void describe(platform::TypeBuilder<Main_Script>& t);

    void onStart() override;
    // The back key opens the exit confirmation from the menu, and does nothing elsewhere.
    void onFrame() override;

    // --- buttons ---
    void toexit_btn();             // menu -> exit confirmation; otherwise nothing
    void tono();                   // back to the menu panel
    void toexit();                 // quits the app
    void tooption();               // the options panel
    void tolanguage(int lan_num);  // stores the language and reloads the menu
    void Game_Start();             // survival on the first map, no loading screen ("SM" kept)
    void weapon_scene();
    void char_scene();
    void tomissionmode();          // mission mode, to the stage selection
    void tosound() {}              // the old sound button: nothing
    void tofacebook();             // no page is configured: the browser refuses the empty address

    // Shows exactly the panel of `state`; any other value changes nothing.
    void applyState(int state);

private:
    void showRifle();
    void wearSkin();
};
