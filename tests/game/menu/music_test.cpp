// The menu music across the real scenes, each scene's switch, the player's music key, the
// app's background notices and the theme made in code.
#include <cmath>

#include "support/log_order.h"
#include "tests/game/menu/menu_fixture.h"

using namespace platform;

namespace {

class MusicTest : public MenuTest {
protected:
    // Call it only after boot() or another load has put a bgm into the world, because the
    // component found is dereferenced.
    AudioSource& music() {
        auto* b = engine->world().findComponent<bgm>();
        EXPECT_NE(b, nullptr);
        return *b->thisaudio.get();
    }
};

TEST_F(MusicTest, TheMusicSurvivesAndFollowsEachScenesSwitchFromTheNextFrame) {
    boot();
    ASSERT_TRUE(reach("main", kStartToMain));
    AudioSource& source = music();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip.name, MenuTheme::kName);
    // The source follows the stored switch once per frame, so one frame passes before mute is
    // read.
    engine->runFrames(1);
    EXPECT_FALSE(source.mute);
    open("loading_tomission");  // music off for the hunt
    // The scene's switch reaches the music through this stored value: 1 mutes it. The value stays
    // when a scene without a switch opens, which is why ui_gallery below remains silent.
    EXPECT_EQ(prefs().getInt("bgm"), 1);
    EXPECT_TRUE(source.mute);
    open("ui_gallery");  // no switch: the last one holds
    engine->runFrames(2);
    EXPECT_TRUE(source.mute);
    open("stage_select");
    EXPECT_FALSE(source.mute);
    EXPECT_TRUE(source.isPlaying());
    // Comparing addresses shows that the very same component came through all the scene changes.
    EXPECT_EQ(&music(), &source);  // one music object, never restarted
}

// The theme comes later: a headless start reaches the main menu without making a note of it,
// and the music keeps its time all the same.
TEST_F(MusicTest, AHeadlessStartReachesTheMenuWithoutMakingTheTheme) {
    boot();
    ASSERT_TRUE(reach("main", kStartToMain));
    AudioSource& source = music();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_GT(source.time(), 0.0f);
    ClipHandle theme = engine->findSystem<Audio>()->clip(MenuTheme::kName);
    ASSERT_NE(theme, nullptr);
    EXPECT_FALSE(theme->ready());
    EXPECT_EQ(theme->samples().size(), theme->frames());
}

// The main menu's Quick hunt goes straight to the first survival map, with no loading screen
// between to mute the music: the hunt does it itself.
TEST_F(MusicTest, TheQuickHuntFromTheMainMenuIsPlayedWithoutTheMenuMusic) {
    boot();
    open("main");
    AudioSource& source = music();
    EXPECT_FALSE(source.mute);
    tap("Canvas/Normal/QuickHunt");
    ASSERT_TRUE(reach("game_survival", 0.1));
    EXPECT_EQ(prefs().getInt("bgm"), 1);
    EXPECT_TRUE(source.mute);
    EXPECT_TRUE(source.isPlaying()) << "muted, not stopped";
}

// Every hunt, however it is reached (a loading screen, the Quick hunt, --scene), mutes the
// music from its first frame; the menu it goes back to plays it again.
TEST_F(MusicTest, EveryHuntSceneMutesTheMenuMusic) {
    boot();
    for (const char* hunt : {"game_survival", "SM2", "SM3", "game_mission", "range"}) {
        SCOPED_TRACE(hunt);
        open("main");
        AudioSource& source = music();
        ASSERT_FALSE(source.mute);
        open(hunt);
        EXPECT_EQ(prefs().getInt("bgm"), 1);
        EXPECT_TRUE(source.mute);
    }
}

TEST_F(MusicTest, MusicTurnedOffByThePlayerStaysOffInEveryScene) {
    // Despite its name, 1 in this key means the player turned the music off. It is set before
    // boot() so that it holds from the first scene on.
    prefs().setInt("bgm_on", 1);
    boot();
    for (const char* scene : {"logo", "main", "stage_select", "loading_tomain"}) {
        open(scene);
        engine->runFrames(1);
        EXPECT_TRUE(music().mute) << scene;
    }
}

TEST_F(MusicTest, AnUnknownSwitchValueLeavesTheSourceAsItWas) {
    // The value 2 is neither on nor off. Both states of mute are tried below, since a single one
    // would also pass if the value forced that state.
    prefs().setInt("bgm", 2);
    boot();
    open("ui_gallery");  // neither scene carries a switch
    AudioSource& source = music();
    engine->runFrames(3);
    EXPECT_FALSE(source.mute);
    source.mute = true;
    engine->runFrames(3);
    EXPECT_TRUE(source.mute);
}

TEST_F(MusicTest, LoadingTheMusicSceneAgainLeavesTwoMusicObjectsBothPlaying) {
    boot();
    ASSERT_TRUE(reach("main", kStartToMain));
    // The first music object survives scene changes, so opening its scene again adds a second
    // beside it instead of replacing it.
    open("start");
    ASSERT_TRUE(reach("main", kStartToMain));
    auto players = engine->world().findComponents<bgm>();
    ASSERT_EQ(players.size(), 2u);
    for (bgm* b : players) EXPECT_TRUE(b->thisaudio->isPlaying());
}

TEST_F(MusicTest, GoingToTheBackgroundAndBackIsLoggedAndChangesNothingElse) {
    boot();
    ASSERT_TRUE(reach("main", kStartToMain));
    float scale = engine->time().timeScale();
    engine->notifyBackground(true);
    engine->notifyBackground(false);
    EXPECT_TRUE(testing_support::linesInOrder(engine->log().lines(), {"go to Background", "go to Foreground"}));
    EXPECT_EQ(engine->time().timeScale(), scale);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(engine->activeSceneName(), "main");
}

TEST_F(MusicTest, TheFontManagerHoldsTheUiFontsAndNamesOneItCannotRead) {
    boot();
    ASSERT_TRUE(FontManager::Instance);
    EXPECT_EQ(FontManager::Instance->fonts().size(), FontManager::Instance->Font_UI.size());
    EXPECT_FALSE(FontManager::Instance->fonts().empty());
    GameObject* other = engine->createObject("Fonts");
    // The object is inactive while the component is added, so Font_UI can be filled before
    // activation reads it.
    other->setActive(false);
    auto* fonts = other->addComponent<FontManager>();
    fonts->Font_UI = {"/nonexistent/Missing.ttf"};
    other->setActive(true);
    EXPECT_EQ(FontManager::Instance.get(), fonts);  // the last one made
    EXPECT_TRUE(fonts->fonts().empty());
    EXPECT_TRUE(engine->log().containsPart("/nonexistent/Missing.ttf"));
}

// Root mean square of the samples from "from" up to but not including from + count: 3 and -4 give
// sqrt(25 / 2), about 3.5. The sum is a double because squares of 16-bit samples soon overflow an
// int. The count must not be zero and the range must lie within the samples.
double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / count);
}

TEST(MenuTheme, IsALongLoopWhoseEndRunsIntoItsStartWithoutASeam) {
    ClipHandle theme = MenuTheme::make();
    EXPECT_EQ(theme->name(), MenuTheme::kName);
    EXPECT_GT(theme->length(), 20.0f);
    const auto& s = theme->samples();
    // The stretch compared at each end is a quarter of the sample rate; a fade-in or fade-out
    // there would pull its level below half of the whole clip's.
    std::size_t quarter = theme->sampleRate() / 4;
    double whole = rms(s, 0, s.size());
    // The sound carries on over the loop point: no fade, no gap, no jump.
    EXPECT_GT(rms(s, s.size() - quarter, quarter), 0.5 * whole);
    EXPECT_GT(rms(s, 0, quarter), 0.5 * whole);
    int jump = std::abs(int(s.front()) - int(s.back()));
    int largestStep = 0;
    // The largest step between neighbouring samples inside the clip is the measure for the loop
    // point: a jump from the last sample to the first that is no larger does not stand out as a
    // click.
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(int(s[i]) - int(s[i - 1])));
    EXPECT_LE(jump, largestStep);
    EXPECT_GT(whole, 1000);  // audible, not a whisper
    int peak = 0;
    // Widening to int first matters for -32768, whose absolute value does not fit in 16 bits.
    for (std::int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    EXPECT_LT(peak, 32000) << "never clipped";
}

}  // namespace
