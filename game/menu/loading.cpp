#include "game/menu/loading.h"

#include "platform/prefs/prefs.h"

void loading::onStart() {
    engine().time().timeScale = 1;
    streamtime = 0;
}

void loading::onFrame() {
    streamtime += engine().time().deltaTime;
    if (streamtime >= nexttime) engine().loadScene(nextscene);
}

void loading_sur::onStart() {
    engine().time().timeScale = 1;
    streamtime = 0;
}

void loading_sur::onFrame() {
    streamtime += engine().time().deltaTime;
    if (streamtime >= nexttime) ToSurvival(engine().prefs().getInt("SM"));
}

void loading_sur::ToSurvival(int S_Num) {
    static constexpr const char* kMaps[] = {"game_survival", "SM2", "SM3"};
    if (S_Num < 0 || S_Num > 2) return;
    engine().loadScene(kMaps[S_Num]);
}
