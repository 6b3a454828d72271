// Driving a hunt as a player does, for tests: the game started as a player starts it, the rig
// turned onto a point and a finger's tap on a HUD widget, all through what the game itself reads.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/core.h"
#include "support/test_engine.h"

class DataManager;
namespace platform {
class Input;
class UiSystem;
}  // namespace platform

namespace testing_support {

// Where a hunt test starts: an engine over a real preference store in a folder of its own,
// its start scene run once, so the player record and the weapon catalogue are up as the game
// has them before the first hunt.
class GameStart {
public:
    // Makes the engine from `options` with this start's data folder; `prepare` runs on it
    // before the start scene (a test registering its own types). Fails the test when the start
    // scene does not load or brings no data manager.
    void start(TestEngineOptions options = {}, const std::function<void(platform::Engine&)>& prepare = {});
    // Runs frames until `done` holds, at most `limit`; whether it came to hold.
    template <class F>
    bool runUntil(F done, int limit = 1200) {
        return testing_support::runUntil(*engine, done, limit);
    }

    TempDir dir;  // the store's folder, outliving the engine
    std::unique_ptr<platform::Engine> engine;
    platform::Input* input = nullptr;
    platform::UiSystem* ui = nullptr;
    DataManager* data = nullptr;
};

// Turns the rig at `rigPath` so the shot's line (it leaves from the lower-left corner of the
// camera's near plane at `cameraPath`, along the camera) meets `point`. Fails the test when
// either is missing.
void aimRigAt(platform::Engine& engine, const std::string& rigPath, const std::string& cameraPath, platform::Vec3 point);

// A finger (id 7) taps the middle of the widget at `path` under "Canvas": down on one frame,
// up on the next. Fails the test when there is no such widget.
void tapWidget(platform::Engine& engine, const std::string& path);

}  // namespace testing_support
