#include "game/menu/loading.h"

#include <algorithm>

#include "game/menu/scene_flow.h"

void loading::onStart() {
    engine().time().timeScale = 1;
    streamtime = 0;
}

void loading::onFrame() {
    streamtime += engine().time().deltaTime;
    if (streamtime >= nexttime) menu_flow::goToScene(engine(), nextscene, "loading on " + gameObject().name);
}

float loading::progress() const {
    if (nexttime <= 0) return 1;
    return std::clamp(streamtime / nexttime, 0.0f, 1.0f);
}

void LoadingBar::onLateFrame() {
    if (timer && bar) bar->setValue(timer->progress());
}
