/*
 * Adds up frame time until a limit is reached and then asks for a scene change, while the bar
 * shows the same count as a fraction. Both timers set the time scale back to 1 before counting,
 * because a clock left at 0 would add nothing per frame and the wait would not end.
 */
#include "game/menu/loading.h"

#include <algorithm>

#include "game/menu/scene_flow.h"
#include "platform/prefs/prefs.h"

void loading::onStart() {
    engine().time().setTimeScale(1);
    streamtime = 0;
}

void loading::onFrame() {
    streamtime += engine().time().deltaTime;
    if (streamtime >= nexttime) menu_flow::goToScene(engine(), nextscene, "loading on " + gameObject().name);
}

float loading::progress() const {
    // A wait of zero or less counts as finished, which also keeps zero out of the division.
    if (nexttime <= 0) return 1;
    return std::clamp(streamtime / nexttime, 0.0f, 1.0f);
}

void LoadingBar::onLateFrame() {
    if (timer && bar) bar->setValue(timer->progress());
}

void loading_sur::onStart() {
    engine().time().setTimeScale(1);
    streamtime = 0;
}

void loading_sur::onFrame() {
    streamtime += engine().time().deltaTime;
    if (streamtime >= nexttime) ToSurvival(engine().prefs().getInt("SM"));
}

float loading_sur::progress() const {
    if (nexttime <= 0) return 1;
    return std::clamp(streamtime / nexttime, 0.0f, 1.0f);
}

// A stored map outside the three would leave the player on this screen for ever.
void loading_sur::ToSurvival(int S_Num) {
    static constexpr const char* kMaps[] = {"game_survival", "SM2", "SM3"};
    if (S_Num >= 0 && S_Num <= 2) return menu_flow::goToScene(engine(), kMaps[S_Num], "loading_sur");
    engine().log().write("loading_sur: no survival map " + std::to_string(S_Num) + "; to the main menu");
    menu_flow::goToScene(engine(), "main", "loading_sur");
}
