// The autoplay bot on the real range, headless, through the whole program: it finds the
// targets, kills several through the HUD and the scope, and a seeded run repeats exactly.
#include <gtest/gtest.h>

#include <fstream>

#include "app/launch_options.h"
#include "app/run.h"
#include "game/hunt/game.h"
#include "support/test_engine.h"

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
    ASSERT_EQ(runGame(o), 0);
    const int kills = Game::killed_mon, ammo = Game::ammo;
    EXPECT_GE(kills, 3);
    o.dataDir = dir.path() / "second";
    o.logFile = (dir.path() / "second.log").string();
    ASSERT_EQ(runGame(o), 0);
    EXPECT_EQ(Game::killed_mon, kills);
    EXPECT_EQ(Game::ammo, ammo);
    EXPECT_EQ(logOf(dir.path() / "first.log"), logOf(dir.path() / "second.log"));
    Game::game_state = Game::kPlaying;
}

}  // namespace
