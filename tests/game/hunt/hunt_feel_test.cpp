// What a player sees of a hunt's shots, played as a player plays it, headless: the start scene
// brings the record and the catalogue, a hunt scene is loaded, the rig is turned onto a target
// and the HUD's shoot button is tapped. The hit marker and pops answer the real bullet's hits;
// the end forms' card reads the shots the hunt really made, and its plot has one point a shot.
#include <gtest/gtest.h>

#include <cmath>

#include "game/hunt/hunt.h"
#include "game/quarry/quarry.h"
#include "game/save/save.h"
#include "game/weapon/weapon.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "support/hunt_driver.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

class HuntFeelTest : public ::testing::Test, protected testing_support::GameStart {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.audio = o.renderer = true;
        ASSERT_NO_FATAL_FAILURE(start(o));
    }
    void aimAt(Vec3 point) { testing_support::aimRigAt(*engine, "Player", "Hunt/Player/Rifle/Maincam", point); }
    void tap(const std::string& path) { testing_support::tapWidget(*engine, path); }
    void seconds(double s) { testing_support::runGameSeconds(*engine, s); }
    // The bolt cycles on the game clock, which the bullet camera may have slowed.
    void boltCycles() { seconds(Game::counters(*engine).cooldowntime + 2.5); }
    // The widget at `path` under the hunt's canvas, shown or not.
    GameObject& widget(const std::string& path) {
        GameObject* canvas = engine->world().find("Hunt/Canvas");
        Transform* w = canvas ? canvas->transform().find(path) : nullptr;
        EXPECT_NE(w, nullptr) << path;
        return w->gameObject();
    }
    bool shown(const std::string& path) { return widget(path).activeInHierarchy(); }
    const HuntStats& stats() { return HuntStats::of(*engine); }
    // Shoots at `point` and runs until the shot's bullet has struck something (or gave out).
    void shootAt(Vec3 point) {
        aimAt(point);
        const std::size_t before = stats().shots.size();
        tap("Hud/Shoot");
        ASSERT_EQ(stats().shots.size(), before + 1) << "the rifle took no shot";
        runUntil([&] { return stats().shots.back().distance >= 0; }, 400);
    }
    Vec3 partOf(const std::string& target, const std::string& part) {
        GameObject* t = engine->world().find(target);
        EXPECT_NE(t, nullptr) << target;
        return t ? t->transform().find(part)->position() : Vec3{};
    }
};

// A body hit that does not kill shows the body's marker alone and sounds no kill; a head shot
// that kills shows the head's marker, "HEADSHOT", "+30 gold" and the kill's chime; all of it
// is gone a little later, in real time, whatever the bullet camera did to the game clock.
TEST_F(HuntFeelTest, AHitShowsItsMarkerAndAKillingHeadShotPopsItsGoldAndHeadshot) {
    ASSERT_TRUE(engine->loadSceneNow("range").ok());
    seconds(0.5);
    AudioSource* chime = widget("Hud/Hits").getComponent<AudioSource>();
    ASSERT_NE(chime, nullptr);
    ::Status* ogre = engine->world().find("Targets/Ogre1")->getComponent<::Status>();
    ASSERT_NO_FATAL_FAILURE(shootAt(partOf("Targets/Ogre1", "Root")));
    ASSERT_TRUE(runUntil([&] { return ogre->hp < 300; }));
    engine->runFrames(1);
    EXPECT_TRUE(shown("Hud/Hits/BodyMarker"));
    EXPECT_FALSE(shown("Hud/Hits/HeadMarker"));
    EXPECT_FALSE(shown("Hud/Hits/HeadshotPop"));
    EXPECT_FALSE(shown("Hud/Hits/GoldPop")) << "no kill, no gold";
    EXPECT_EQ(chime->oneShotCount(), 0);
    engine->runFrames(30);  // half a second of real time
    EXPECT_FALSE(shown("Hud/Hits/BodyMarker")) << "the marker stays a moment only";

    boltCycles();
    ASSERT_NO_FATAL_FAILURE(shootAt(partOf("Targets/Deer1", "Head")));
    ASSERT_TRUE(runUntil([&] { return engine->world().find("Targets/Deer1") == nullptr; }));
    engine->runFrames(1);
    EXPECT_TRUE(shown("Hud/Hits/HeadMarker"));
    EXPECT_FALSE(shown("Hud/Hits/BodyMarker"));
    EXPECT_TRUE(shown("Hud/Hits/HeadshotPop"));
    ASSERT_TRUE(shown("Hud/Hits/GoldPop"));
    EXPECT_EQ(widget("Hud/Hits/GoldPop").getComponent<Label>()->text, "+30 gold");
    EXPECT_EQ(chime->oneShotCount(), 1) << "the kill sounds its own chime";
    const float risen = widget("Hud/Hits/HeadshotPop").getComponent<UiRect>()->position.y;
    engine->runFrames(20);
    EXPECT_LT(widget("Hud/Hits/HeadshotPop").getComponent<UiRect>()->position.y, risen) << "the pop rises";
    engine->runFrames(60);
    EXPECT_FALSE(shown("Hud/Hits/HeadshotPop"));
    EXPECT_FALSE(shown("Hud/Hits/GoldPop"));
    EXPECT_FALSE(shown("Hud/Hits/HeadMarker"));
}

// A survival hunt of known shots: an orc (300 health, 40 gold) standing 30 m out takes a head
// shot (200), a shot into the sky misses, a second head shot kills. The game-over card reads
// exactly that hunt, the map's best is raised from nothing, and the plot has a point a shot.
class SurvivalCardTest : public HuntFeelTest {
protected:
    void huntTheOrc() {
        engine->prefs().setInt("mode", 0);
        engine->prefs().setInt("SM", 0);
        ASSERT_TRUE(engine->loadSceneNow("game_survival").ok());
        engine->runFrames(1);
        for (Monmaker* maker : engine->world().findComponents<Monmaker>()) engine->remove(maker->gameObject());
        GameObject* orc = engine->instantiate(TemplateRef{"Quarry/Orc"}, Vec3{0, 3, 32}, Quat::euler(0, 180, 0));
        ASSERT_NE(orc, nullptr);
        orc->getComponent<Monster_Follow>()->setEnabled(false);
        orc->name = "StandingOrc";
        alive = orc->ref();
        seconds(1.0);
        head = partOf("StandingOrc", "Head");
        ASSERT_NO_FATAL_FAILURE(shootAt(head));
        boltCycles();
        aimAt(head + Vec3{0, 40, 0});
        tap("Hud/Shoot");
        boltCycles();
        ASSERT_NO_FATAL_FAILURE(shootAt(partOf("StandingOrc", "Head")));
        ASSERT_TRUE(runUntil([&] { return !alive; }));
        seconds(1.0);
        Game::counters(*engine).game_state = Game::kGameOver;  // as a monster at the dead line sets it
        engine->runFrames(2);
    }
    Label& label(const std::string& path) { return *widget("GameOverForm/Card/" + path).getComponent<Label>(); }
    ObjectRef alive;
    Vec3 head;
};

TEST_F(SurvivalCardTest, TheGameOverCardReadsTheHuntsShotsAndANewMapBest) {
    ASSERT_NO_FATAL_FAILURE(huntTheOrc());
    ASSERT_TRUE(shown("GameOverForm"));
    ASSERT_EQ(stats().shots.size(), 3u);
    const ShotRecord& kill = stats().shots[2];
    EXPECT_TRUE(kill.kill && kill.head);
    EXPECT_FALSE(stats().shots[1].hit) << "the shot into the sky";
    EXPECT_NEAR(kill.distance, distance(kill.from, head), 1.0f) << "the kill's distance is the bullet's to the head";
    const int time = static_cast<int>(stats().ended - stats().started);
    const std::string expected = "1\n40\n3\n2\n2\n67%\n" + std::to_string(std::lround(kill.distance)) + " m\n0:" +
                                 (time < 10 ? "0" : "") + std::to_string(time);
    EXPECT_EQ(label("Results/Values").text, expected);
    EXPECT_TRUE(shown("GameOverForm/Card/Results/NewBest"));
    EXPECT_EQ(label("Results/Best").text, "Map best: 1");
    EXPECT_EQ(engine->prefs().getInt("max_score_0"), 1);

    // The plot: one point a shot, left to right in the order they were fired, the head shots
    // in the head colour and the miss in the miss colour.
    GameObject& plot = widget("GameOverForm/Card/Plot");
    const ShotPlot* look = plot.getComponent<ShotPlot>();
    std::vector<GameObject*> points;
    for (Transform* child : plot.transform().children())
        if (child->gameObject().name == "Shot") points.push_back(&child->gameObject());
    ASSERT_EQ(points.size(), 3u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const UiRect* at = points[i]->getComponent<UiRect>();
        const double x = stats().shots[i].time / (stats().ended - stats().started);
        EXPECT_NEAR(at->anchorMin.x, x, 1e-4) << i;
        if (i > 0) EXPECT_GT(at->anchorMin.x, points[i - 1]->getComponent<UiRect>()->anchorMin.x);
    }
    EXPECT_EQ(points[0]->getComponent<Sprite>()->color, look->headColor);
    EXPECT_EQ(points[1]->getComponent<Sprite>()->color, look->missColor);
    EXPECT_EQ(points[2]->getComponent<Sprite>()->color, look->headColor);
    const float top = ShotPlot::axisDistance(stats());
    EXPECT_NEAR(points[2]->getComponent<UiRect>()->anchorMin.y, 1 - kill.distance / top, 1e-4);
}

TEST_F(SurvivalCardTest, AHuntShortOfTheMapsBestLeavesItAndSaysNoNewBest) {
    engine->prefs().setInt("max_score_0", 5);
    engine->prefs().setInt("max_score_1", 0);
    ASSERT_NO_FATAL_FAILURE(huntTheOrc());
    EXPECT_FALSE(shown("GameOverForm/Card/Results/NewBest"));
    EXPECT_EQ(label("Results/Best").text, "Map best: 5");
    EXPECT_EQ(engine->prefs().getInt("max_score_0"), 5);
    EXPECT_EQ(engine->prefs().getInt("max_score_1"), 0) << "another map's best is its own";
}

// The mission's TARGET panel sits outside the hunt's HUD form; it goes with it, so no form
// (pause, game over, clear) shows it through.
TEST_F(HuntFeelTest, TheTargetPanelShowsOnlyInPlay) {
    ASSERT_TRUE(engine->loadSceneNow("game_mission").ok());
    engine->runFrames(2);
    GameObject* panel = engine->world().find("MissionHud/Panel");  // found while it shows
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    for (int state : {Game::kPaused, Game::kPlaying, Game::kCleared}) {
        SCOPED_TRACE(state);
        Game::counters(*engine).game_state = state;
        engine->runFrames(2);
        EXPECT_EQ(panel->activeInHierarchy(), state == Game::kPlaying);
    }
}

// In a mission the card has no map best: the best is survival's.
TEST_F(HuntFeelTest, TheClearCardOfAMissionHasNoMapBest) {
    engine->prefs().setInt("mode", 1);
    ASSERT_TRUE(engine->loadSceneNow("game_mission").ok());
    engine->runFrames(2);
    Game::counters(*engine).game_state = Game::kCleared;
    engine->runFrames(2);
    EXPECT_TRUE(shown("GameClearForm/Card/Results"));
    EXPECT_FALSE(shown("GameClearForm/Card/Results/Best"));
    EXPECT_FALSE(shown("GameClearForm/Card/Results/NewBest"));
    EXPECT_EQ(widget("GameClearForm/Card/Results/Values").getComponent<Label>()->text, "0\n0\n0\n0\n0\n0%\n-\n0:00");
}

}  // namespace
