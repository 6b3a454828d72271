/*
 * Boots the game's start scene on a test engine, turns a rig to face a point and taps widgets with
 * injected touches. All of it works on the engine's own world and systems, and frames are run
 * wherever the game has to react. The gtest ASSERT checks return only from the helper they stand
 * in, so the calling test carries on after a failure unless it checks for one.
 */
#include "support/hunt_driver.h"

#include <gtest/gtest.h>

#include "game/save/save.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace testing_support {

using namespace platform;

void GameStart::start(TestEngineOptions options, const std::function<void(Engine&)>& prepare) {
    // A dataDir set by the caller is overwritten here.
    options.dataDir = dir.path();
    engine = makeEngine(options);
    input = engine->findSystem<Input>();
    ui = engine->findSystem<UiSystem>();
    if (prepare) prepare(*engine);
    ASSERT_TRUE(engine->loadSceneNow("start").ok());
    engine->runFrames(1);
    data = Singleton<DataManager>::Instance(*engine);
    ASSERT_NE(data, nullptr);
}

void aimRigAt(Engine& engine, const std::string& rigPath, const std::string& cameraPath, Vec3 point) {
    GameObject* rigObject = engine.world().find(rigPath);
    GameObject* cameraObject = engine.world().find(cameraPath);
    ASSERT_NE(rigObject, nullptr) << rigPath;
    ASSERT_NE(cameraObject, nullptr) << cameraPath;
    Transform& rig = rigObject->transform();
    auto* camera = cameraObject->getComponent<Camera>();
    ASSERT_NE(camera, nullptr) << cameraPath << " has no camera";
    // The line's start moves with the turn: a few rounds settle it.
    for (int i = 0; i < 4; ++i) {
        Vec3 from = camera->screenToWorldPoint({0, 0, camera->nearClip});
        rig.localRotation = Quat::lookRotation(point - from);
    }
}

void tapWidget(Engine& engine, const std::string& path) {
    auto* input = engine.findSystem<Input>();
    auto* ui = engine.findSystem<UiSystem>();
    ASSERT_TRUE(input && ui) << "tapping needs input and the UI";
    ui->refresh();
    Transform* t = engine.world().find("Canvas")->transform().find(path);
    ASSERT_NE(t, nullptr) << path;
    Vec2 topLeft = t->gameObject().getComponent<UiVisual>()->placedRect().center();
    // The rectangle counts y from the top and touches count it from the bottom, so y is flipped:
    // on a 720 high screen, a centre at y 100 is touched at 620.
    Vec2 at{topLeft.x, static_cast<float>(input->screenHeight()) - topLeft.y};
    input->injectTouch(7, TouchPhase::Began, at);
    engine.runFrames(1);
    input->injectTouch(7, TouchPhase::Ended, at);
    engine.runFrames(1);
}

}  // namespace testing_support
