#include "game/menu/loading.h"

void loading::onStart() {
    engine().time().setTimeScale(1);
    streamtime = 0;
}

void loading::onFrame() {
    streamtime += engine().time().deltaTime;
    if (streamtime >= nexttime) engine().loadScene(nextscene);
}
