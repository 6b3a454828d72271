// The autoplay bot on the real range, headless, through the whole program: it finds the
// targets, kills several through the HUD and the scope, and a seeded run repeats exactly; from
// the first screen it goes through the armory and the campaign; its watchdog reports a screen
// that nothing it presses can leave.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/autoplay.h"
#include "app/launch_options.h"
#include "app/run.h"
#include "game/hunt/game.h"
#include "game/quarry/quarry.h"
#include "game/save/save.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "support/log_order.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

std::vector<std::string> logOf(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(Autoplay, TheBotKillsOnTheRangeAndASeededRunRepeats) {
    testing_support::TempDir dir;
    LaunchOptions o;
    o.headless = true;
    o.autoplay = true;
    o.seed = 11;
    o.scene = "range";
    o.frames = 60 * 60;
    o.dataDir = dir.path() / "first";
    o.logFile = (dir.path() / "first.log").string();
    HuntCounters first, second;
    ASSERT_EQ(runGame(o, [&](platform::Engine& e) { first = Game::counters(e); }), 0);
    EXPECT_GE(first.killed_mon, 5) << "ammo left " << first.ammo;
    o.dataDir = dir.path() / "second";
    o.logFile = (dir.path() / "second.log").string();
    ASSERT_EQ(runGame(o, [&](platform::Engine& e) { second = Game::counters(e); }), 0);
    EXPECT_EQ(second.killed_mon, first.killed_mon);
    EXPECT_EQ(second.ammo, first.ammo);
    EXPECT_EQ(logOf(dir.path() / "first.log"), logOf(dir.path() / "second.log"));
}

// The range made a survival hunt: ogres (tag "Enemy") come from 120 m out every 6 s toward
// the firing platform, and a dead line stands 20 m out. The bot shoots several through the
// HUD; one reaches the line, the hunt's gold is banked in the stored record, and the bot
// leaves through the game-over form's restart button.
TEST(Autoplay, TheBotHuntsUntilTheLineIsReachedAndTheGoldIsBanked) {
    testing_support::TempDir dir;
    testing_support::TestEngineOptions options;
    options.assetDir = testing_support::testData("game/quarry").parent_path() / "hunt_data";
    options.dataDir = dir.path();
    auto engine = testing_support::makeEngine(options);
    installAutoplay(*engine);
    ASSERT_TRUE(engine->loadSceneNow("start").ok());
    engine->runFrames(1);
    DataManager* data = Singleton<DataManager>::Instance(*engine);
    const int banked = testing_support::storedGold(*data);
    ASSERT_TRUE(engine->loadSceneNow("range").ok());

    engine->createObject("Monster_TargetPos");
    GameObject* line = engine->createObject("Line");
    line->transform().setPosition({0, 0, 20});
    line->setLayer(2);  // shots pass over it
    line->addComponent<BoxCollider>()->setSize({200, 20, 1});
    line->addComponent<DeadLine>();
    GameObject* maker = engine->createObject("Maker");
    GameObject* west = engine->createObject("West", maker);
    GameObject* east = engine->createObject("East", maker);
    west->transform().setPosition({-25, 0, 120});
    east->transform().setPosition({25, 0, 120});
    auto* monmaker = maker->addComponent<Monmaker>();
    monmaker->monster = std::vector<TemplateRef>(6, TemplateRef{"Test/Ogre"});
    monmaker->pos_monmake = {west->ref(), east->ref()};
    monmaker->pos_num = 2;
    monmaker->regen_time = 6;
    monmaker->stream_time = 1000;
    monmaker->monnumber = 1;

    for (int n = 0; n < 60 * 300 && Game::counters(*engine).game_state != Game::kGameOver; ++n) engine->runFrames(1);
    ASSERT_EQ(Game::counters(*engine).game_state, Game::kGameOver) << "no monster ever reached the line";
    EXPECT_TRUE(engine->log().contains("gameover"));
    EXPECT_GE(Game::counters(*engine).killed_mon, 2);
    EXPECT_EQ(Game::counters(*engine).gold, Game::counters(*engine).killed_mon * 80) << "each ogre's gold";
    engine->runFrames(2);
    EXPECT_EQ(testing_support::storedGold(*data), banked + Game::counters(*engine).gold);
    for (int n = 0; n < 60 * 5 && engine->activeSceneName() == "range"; ++n) engine->runFrames(1);
    EXPECT_EQ(engine->activeSceneName(), "loading_tosurvival") << "left through the restart button";
}

}  // namespace

namespace {

// The program from its first screen, the way a player goes: through the promotion screen and
// the logo to the main menu, a round of the armory first (a pack in the gold shop, the free-gold
// video watched to its end, the first rifle and skin the gold then reaches, one setting
// changed), then the Missions button and the stage selection into stage 1, the only one open
// (closing the ads the hunts' ends show), and on through the clear form's next button. The run
// ends after its two hunts; the stored record holds what the gold ledger says. The same at a
// slow machine's 15 frames a second and a fast one's 144 as at 60: the bot and the game keep
// one pace in time.
class AutoplayAtFrameRate : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayAtFrameRate, FromTheFirstScreenTheBotShopsThenClearsTheFirstStagesThroughTheMenus) {
    const int rate = GetParam();
    testing_support::TempDir dir;
    LaunchOptions o;
    o.headless = true;
    o.autoplay = true;
    o.seed = 1;
    o.frameRate = rate;
    o.hunts = 2;
    o.frames = 200 * rate;  // a bound only: the run ends with its second hunt
    o.dataDir = dir.path();
    o.logFile = (dir.path() / "run.log").string();
    ASSERT_EQ(runGame(o), 0);

    const std::vector<std::string> log = logOf(*o.logFile);
    EXPECT_TRUE(testing_support::linesInOrder(
        log, {"gold ledger: opening balance 0", "gold ledger: +1500 pack 0, balance 1500",
              "gold ledger: +1000 video, balance 2500", "gold ledger: -1500 weapon 1 bought (owned 1, level 0), balance 1000",
              "gold ledger: -200 skin 2 bought (owned 1), balance 800", "autoplay: 2 hunts played; the run ends"}));
    std::string lastBalance;
    for (const std::string& line : log)
        if (line.rfind("gold ledger: ", 0) == 0) lastBalance = line.substr(line.rfind(' ') + 1);

    testing_support::TestEngineOptions options;
    options.dataDir = dir.path();
    auto engine = testing_support::makeEngine(options);
    EXPECT_GE(engine->prefs().getInt("clear_stage"), 2);
    EXPECT_EQ(engine->prefs().getInt("stage"), 2) << "on through the next button";
    EXPECT_EQ(engine->prefs().getInt("gunnum"), 1) << "it left the weapon screen on the rifle it bought";
    EXPECT_EQ(engine->prefs().getInt("char"), 2);
    EXPECT_EQ(engine->prefs().getInt("bgm_on"), 1) << "the first round turns the music off";
    EXPECT_GE(engine->prefs().getInt("killed_monster"), 3) << "the first stage's kill target, banked on the way out";
    ASSERT_TRUE(engine->loadSceneNow("start").ok());
    engine->runFrames(1);
    const GameData& stored = Singleton<DataManager>::Instance(*engine)->gameData;
    EXPECT_EQ(std::to_string(stored.gold), lastBalance);
    EXPECT_GE(stored.gold, 800 + (3 + 4) * 3) << "the two stages' 3 and 4 kills, at the least a kill pays (a hare's 3)";
    EXPECT_TRUE(stored.Weapon_Have[1] && stored.Char_Have[2]);
}

INSTANTIATE_TEST_SUITE_P(Rates, AutoplayAtFrameRate, ::testing::Values(15, 60, 144),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

}  // namespace

namespace {

// The lock-up a lost ad card once left: a loading screen whose clock stopped (the scale at 0,
// or a hold that nobody ends). Nothing the bot can press moves it, and 30 s of the
// unscaled clock later the watchdog says what the screen is: the scene, the clock with the
// scale asked for and who holds it, every object with its components (the loading screen's
// share waited among them); the run ends with the stored record.
TEST(Autoplay, AScreenNothingThePlayerPressesCanLeaveIsReportedAndEndsTheRun) {
    const struct {
        const char* stop;
        std::function<void(GameTime&)> stopClock;
        const char* clock;
    } cases[] = {
        {"the scale left at 0", [](GameTime& t) { t.setTimeScale(0); }, "time scale 0.00 (asked 0.00), held by nobody"},
        {"a hold nobody ends", [](GameTime& t) { t.holdTimeScale(GameTime::kHunt); },
         "time scale 0.00 (asked 1.00), held by the hunt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stop);
        testing_support::TempDir dir;
        testing_support::TestEngineOptions options;
        options.dataDir = dir.path();
        auto engine = testing_support::makeEngine(options);
        installAutoplay(*engine);
        ASSERT_TRUE(engine->loadSceneNow("start").ok());
        engine->runFrames(1);
        ASSERT_TRUE(engine->loadSceneNow("loading_tomission").ok());
        engine->runFrames(2);  // the screen's start resets the scale to 1
        c.stopClock(engine->time());
        engine->runFrames(60 * 29);
        EXPECT_FALSE(engine->log().containsPart("autoplay: stuck")) << "reported before its 30 s";
        engine->runFrames(60 * 2);
        EXPECT_EQ(engine->activeSceneName(), "loading_tomission");
        EXPECT_TRUE(engine->log().contains(
            "autoplay: stuck: nothing the bot pressed changed the scene or the hunt for 30 s on 'loading_tomission'"));
        EXPECT_TRUE(engine->log().containsPart(std::string("autoplay: stuck: ") + c.clock + "; this frame 0.0000 s of game time"));
        EXPECT_TRUE(engine->log().contains("autoplay: stuck: the scene 'loading_tomission':"));
        EXPECT_TRUE(engine->log().contains("autoplay:  Loading: loading (2% waited)")) << "two frames of its wait";
        EXPECT_TRUE(engine->log().containsPart("autoplay: stored record: gold 0; rifles 0 (level 0); skins 0, 1"));
        EXPECT_TRUE(engine->quitRequested());
        int reports = 0;
        for (const std::string& line : engine->log().lines()) reports += line.rfind("autoplay: stuck: nothing", 0) == 0;
        EXPECT_EQ(reports, 1);
    }
}

}  // namespace

namespace {

// What the first long soak found: a survival hunt at 15 frames a second where the bot aimed for
// half a minute at the nearest monster, which stood behind a hill, until its watchdog called
// the screen stuck. The bot takes the nearest monster it can see; with none to see it leaves
// the hunt through the pause form before its watchdog would speak.
TEST(Autoplay, TheBotShootsTheMonsterItCanSeeAndLeavesAHuntWhereItSeesNone) {
    testing_support::TempDir dir;
    testing_support::TestEngineOptions options;
    options.assetDir = testing_support::testData("game/quarry").parent_path() / "hunt_data";
    options.dataDir = dir.path();
    options.frameRate = 15;
    auto engine = testing_support::makeEngine(options);
    installAutoplay(*engine);
    ASSERT_TRUE(engine->loadSceneNow("start").ok());
    engine->runFrames(1);
    ASSERT_TRUE(engine->loadSceneNow("range").ok());
    GameObject* hill = engine->createObject("Hill");
    hill->transform().setPosition({0, 0, 20});
    hill->addComponent<BoxCollider>()->setSize({8, 30, 1});
    GameObject* hidden = engine->instantiate(TemplateRef{"Test/Ogre"}, {0, 0, 40}, Quat{});
    GameObject* seen = engine->instantiate(TemplateRef{"Test/Ogre"}, {25, 0, 60}, Quat{});
    ASSERT_TRUE(hidden && seen);
    const ObjectRef hiddenRef = hidden->ref(), seenRef = seen->ref();
    for (int n = 0; n < 15 * 20 && Game::counters(*engine).killed_mon == 0; ++n) engine->runFrames(1);
    EXPECT_EQ(Game::counters(*engine).killed_mon, 1) << "the ogre in sight, in 20 s";
    EXPECT_TRUE(hiddenRef) << "the one behind the hill is no shot";
    EXPECT_TRUE(!seenRef || seenRef->getComponent<::Status>()->hp < 1);
    for (int n = 0; n < 15 * 30 && engine->activeSceneName() == "range"; ++n) engine->runFrames(1);
    EXPECT_TRUE(engine->log().contains("autoplay: no shot came in 25 s; the hunt is left through the pause form"));
    EXPECT_EQ(engine->activeSceneName(), "loading_tosurvival") << "left through the pause form's restart";
    EXPECT_FALSE(engine->log().containsPart("autoplay: stuck"));
}

}  // namespace
