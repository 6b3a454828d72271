// The screens that only navigate: the logo timer, the scene buttons and back keys, the objects
// that outlive a scene change, and the menu buttons of an earlier release that do nothing.
#pragma once
#include <string>

#include "platform/core/core.h"

namespace menu_flow {
// The one menu scene every bad turn of the flow falls back to.
inline constexpr const char* kMainScene = "main";
// Loads `scene` when the build holds it; otherwise logs one line naming `who` and lands the
// player on the main menu (staying there when already on it).
void goToScene(platform::Engine& engine, const std::string& scene, const std::string& who);
// The back key went down this frame: Escape (the phone's back button) or a gamepad's B.
bool backPressed(platform::Engine& engine);
}  // namespace menu_flow

// The logo screen: shows for `time_stream` seconds, then loads "main".
class Logo_Script : public platform::Component {
public:
    float time_stream = 0;     // how long the logo shows (seconds)
    float time_stream_r1 = 0;  // seconds elapsed

    static void describe(platform::TypeBuilder<Logo_Script>& t) { t.field("time_stream", &Logo_Script::time_stream); }
    void onStart() override { time_stream_r1 = 0; }
    // Strictly longer than the logo time: reaching it exactly still shows the logo.
    void onFrame() override;
};

// A widget that loads `NEXTSCENENAME` when it is clicked.
class SceneTo : public platform::Component {
public:
    std::string NEXTSCENENAME;

    static void describe(platform::TypeBuilder<SceneTo>& t);
    void OnClick();
};

// Loads `BackScene` when the back key goes down.
class ToBackBtn : public platform::Component {
public:
    std::string BackScene;

    static void describe(platform::TypeBuilder<ToBackBtn>& t) { t.field("BackScene", &ToBackBtn::BackScene); }
    void onFrame() override;
};

// Keeps its object across scene changes; a second copy of the scene brings a second survivor.
class Main_DontDes : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Main_DontDes>&) {}
    void onStart() override { gameObject().markSurviveSceneChanges(); }
};

// The same as Main_DontDes, under the name the main menu's holder used.
class _SingleTon_Main : public platform::Component {
public:
    static void describe(platform::TypeBuilder<_SingleTon_Main>&) {}
    void onStart() override { gameObject().markSurviveSceneChanges(); }
};

// Mode buttons of an earlier menu: bound buttons do nothing.
class ModeSelect : public platform::Component {
public:
    static void describe(platform::TypeBuilder<ModeSelect>& t);
    void HuntingMode() {}
    void SurvivalMode() {}
    void AssMode() {}
    void BtnBack() {}
};

// A world score board that never came: its button does nothing.
class WORLDSCORE : public platform::Component {
public:
    static void describe(platform::TypeBuilder<WORLDSCORE>& t) { t.message("worldscore", &WORLDSCORE::worldscore); }
    void worldscore() {}
};

// Game-centre sign-in holders without behaviour.
class Social_GameCenter : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Social_GameCenter>&) {}
};
class gameceneter : public platform::Component {
public:
    static void describe(platform::TypeBuilder<gameceneter>&) {}
};
