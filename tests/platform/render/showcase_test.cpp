// The showcase scene headless: it loads whole, draws through two cameras, and its moving
// parts (spinning mill, campfire particles) move with no screen.
#include <gtest/gtest.h>

#include "platform/render/render.h"
#include "support/test_engine.h"

using namespace platform;

TEST(Showcase, LoadsAndAnimatesHeadless) {
    auto engine = testing_support::makeEngine();
    Renderer& renderer = installRenderer(*engine);
    ASSERT_TRUE(engine->loadSceneNow("showcase").ok()) << (engine->log().lines().empty() ? "" : engine->log().lines().back());
    Transform* hub = engine->world().find("Mill/Hub") ? &engine->world().find("Mill/Hub")->transform() : nullptr;
    ASSERT_NE(hub, nullptr);
    Quat before = hub->rotation();
    engine->runFrames(30);
    EXPECT_GT(Quat::angle(before, hub->rotation()), 30.0f);  // 90 degrees a second for half a second
    const FrameData& frame = renderer.frame();
    ASSERT_EQ(frame.passes.size(), 2u);
    EXPECT_GT(frame.passes[0].quads.size(), 4u * 10);  // the flag and the fire
    EXPECT_EQ(frame.environment.pointLights.size(), 1u);
    EXPECT_GT(frame.environment.sunIntensity, 0);
    for (const auto& line : engine->log().lines()) EXPECT_EQ(line.find("texture '"), std::string::npos) << line;
    Camera* main = Camera::main(*engine);
    ASSERT_NE(main, nullptr);
    // The ground straight below the lower screen edge is on the terrain.
    Vec3 ahead = main->screenToWorldPoint({640, 0, 30});
    auto* ground = engine->world().find("Ground")->getComponent<TerrainRenderer>();
    EXPECT_GT(ground->heightAt(ahead), 0);
}
