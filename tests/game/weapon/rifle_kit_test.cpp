// The rifle's sounds and overlay textures made in code, and where the rig leaves them.
#include "tests/game/weapon/rig_fixture.h"

using platform::Color;

namespace {

TEST(RifleKit, ScopeIsAClearRoundLensWithARimAndAReticle) {
    auto scope = rifle_kit::makeScope(512);
    ASSERT_EQ(scope->width(), 512);
    auto alpha = [&](int x, int y) { return scope->pixel(x, y).a; };
    EXPECT_EQ(scope->pixel(0, 0), Color::black());  // the corner beyond the lens
    EXPECT_GT(alpha(256, 1), 0.5f);                 // the rim darkens the lens's edge
    EXPECT_EQ(alpha(256 + 110, 256 + 110), 0);      // in the lens, off the hairs
    EXPECT_EQ(alpha(256, 256 + 110), 1);            // on the vertical hair
    EXPECT_EQ(alpha(256 + 110, 255), 1);            // on the horizontal hair
    // The lens is round: as far on the diagonal as on the axis.
    EXPECT_EQ(alpha(256 + 166, 256 + 166), 0);
    EXPECT_EQ(alpha(256 + 184, 256 + 184), 1);
    EXPECT_FALSE(scope->mipmaps) << "shown larger than it is";
    EXPECT_TRUE(scope->gpuOnly) << "nothing reads it back: once drawn, the GPU copy is the only one";
}

// The scope is drawn only on its cover, over a view cut round the lens: wherever the cover
// leaves a point of the lens out, the picture must be clear there and at the texels smooth
// sampling reads beside it, or the reticle or the rim would show a gap; and the cover must leave
// out most of the square, or it saves nothing.
TEST(RifleKit, TheScopesCoverHoldsAllOfItThatIsNotClear) {
    constexpr int kSide = 512;
    auto scope = rifle_kit::makeScope(kSide);
    std::vector<platform::Vec2> cover = rifle_kit::scopeCover();
    ASSERT_EQ(cover.size() % 3, 0u);
    auto covered = [&](platform::Vec2 p) {
        for (std::size_t t = 0; t < cover.size(); t += 3) {
            platform::Vec2 a = cover[t], b = cover[t + 1], c = cover[t + 2];
            auto side = [&](platform::Vec2 u, platform::Vec2 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
            float d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
            if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) return true;
        }
        return false;
    };
    constexpr int kGrid = 300;
    int left = 0;
    for (int gy = 0; gy < kGrid; ++gy)
        for (int gx = 0; gx < kGrid; ++gx) {
            platform::Vec2 p{(gx + 0.5f) / kGrid, (gy + 0.5f) / kGrid};
            if (covered(p)) continue;
            ++left;
            float dx = p.x * 2 - 1, dy = p.y * 2 - 1;
            if (dx * dx + dy * dy > 1) continue;  // beyond the lens: the screen's black
            int tx = static_cast<int>(p.x * kSide - 0.5f), ty = static_cast<int>(p.y * kSide - 0.5f);
            for (int dy = 0; dy <= 1; ++dy)
                for (int dx = 0; dx <= 1; ++dx)
                    ASSERT_EQ(scope->pixel(tx + dx, ty + dy).a, 0) << "left out at " << p.x << "," << p.y;
        }
    EXPECT_GT(left, kGrid * kGrid * 8 / 10) << "the cover should leave out most of the square";
}

// The middle of 64 pixels is taken as 32. Only alpha is compared, so a change of colour passes
// here.
TEST(RifleKit, CrosshairIsAnOpenCross) {
    auto cross = rifle_kit::makeCrosshair(64);
    EXPECT_EQ(cross->pixel(32, 32).a, 1);  // the aiming point
    EXPECT_EQ(cross->pixel(32 + 4, 32).a, 0);  // the open centre
    EXPECT_EQ(cross->pixel(32 + 20, 32).a, 1);
    EXPECT_EQ(cross->pixel(32, 32 - 20).a, 1);
    EXPECT_EQ(cross->pixel(10, 10).a, 0);
}

TEST_F(RigTest, TheRigLeavesItsSoundsAndTexturesByName) {
    auto* audio = engine->findSystem<platform::Audio>();
    for (const char* name : {rifle_kit::kShot, rifle_kit::kBoltOpen, rifle_kit::kBoltClose, rifle_kit::kEmpty}) {
        auto clip = audio->clip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.03f) << name;
    }
    EXPECT_GT(audio->clip(rifle_kit::kShot)->length(), audio->clip(rifle_kit::kEmpty)->length());
    auto* renderer = engine->findSystem<platform::Renderer>();
    EXPECT_EQ(renderer->texture(rifle_kit::kCrosshair)->width(), 64);
    ASSERT_TRUE(renderer->hasTexture(rifle_kit::kScope)) << "the scope's backdrop finds its texture";
    // The drawing engine in the next test gets 1024 pixels under the same name, so the size
    // depends on whether the engine is headless.
    EXPECT_LT(renderer->texture(rifle_kit::kScope)->width(), 64);  // headless: nothing would show it
}

TEST(RifleKit, AnEngineThatDrawsGetsTheScopeToo) {
    platform::EngineOptions options;
    options.headless = false;
    options.echoLog = false;
    options.device = platform::DeviceInfo{"0", "English"};
    platform::Engine engine(options);
    auto& renderer = platform::installRenderer(engine);
    rifle_kit::install(engine);
    ASSERT_TRUE(renderer.hasTexture(rifle_kit::kScope));
    EXPECT_EQ(renderer.texture(rifle_kit::kScope)->width(), 512);
    EXPECT_TRUE(renderer.hasTexture(rifle_kit::kCrosshair));
}

TEST_F(RigTest, ElevenRifleModelsEachOfItsOwnShape) {
    std::vector<std::string> outlines;
    for (int i = 0; i <= 10; ++i) {
        platform::GameObject* model = find("Rifle/Models/Gun" + std::to_string(i));
        // Joins each part's name and local scale in child order. Positions and rotations are left
        // out, so models differing only in those count as the same shape.
        std::string outline;
        for (auto* part : model->transform().children()) {
            platform::Vec3 s = part->localScale;
            outline += part->gameObject().name + ":" + std::to_string(s.x) + "," + std::to_string(s.y) + "," +
                       std::to_string(s.z) + ";";
        }
        EXPECT_GE(model->transform().children().size(), 5u) << i;
        EXPECT_EQ(model->activeSelf(), i == 0) << i;  // the fixture shows rifle 0 only
        outlines.push_back(outline);
    }
    std::sort(outlines.begin(), outlines.end());
    // std::unique compares neighbours only, hence the sort: equal outlines from rifles 3 and 7
    // would otherwise go unnoticed. It returns the end only if nothing repeats.
    EXPECT_EQ(std::unique(outlines.begin(), outlines.end()), outlines.end());
    for (const char* path : {"Body/Body0", "Body/Body1"})
        EXPECT_NE(find(path)->getComponent<platform::MeshRenderer>(), nullptr) << path;
    EXPECT_EQ(player->tag, "Player");
    EXPECT_EQ(find("Rifle/Maincam")->tag, "MainCamera");
}

}  // namespace
