// The scene flow on the real scenes, headless: from the first scene of the build through the
// promotion screen (offline), the logo and the main menu to the selections and back, with taps
// on the real buttons.
#include <filesystem>
#include <limits>

#include "game/hunt/hunt.h"
#include "game/remote/remote.h"
#include "platform/render/renderers.h"
#include "support/https_server.h"
#include "support/test_engine.h"
#include "tests/game/menu/menu_fixture.h"

using namespace platform;

namespace {

TEST_F(MenuTest, StartPromotionLogoMainStageSelectAndBackThroughTheButtons) {
    boot();
    EXPECT_EQ(engine->activeSceneName(), "start");
    // Offline: the promotion's sheet service is where nothing listens. The screen is loaded
    // and not yet started, so the driver is pointed there before it asks for the sheet.
    for (int i = 0; i < 60 && engine->activeSceneName() != "promotion"; ++i) engine->runFrames(1);
    ASSERT_EQ(engine->activeSceneName(), "promotion");
    auto* driver = engine->world().findComponent<GDriver>();
    ASSERT_NE(driver, nullptr);
    driver->URL_ORIGIN = testing_support::nothingListensOrigin();
    const double promoted = engine->time().time;
    // The refused download is told from the network's own thread: frames paced in real time, as a
    // player's are, give it the moments it takes on a loaded machine.
    while (engine->activeSceneName() == "promotion" && engine->time().time - promoted < 9)
        testing_support::runPaced(*engine, 1.0 / 60, 3);
    ASSERT_TRUE(reach("logo", 0.1));
    EXPECT_LE(engine->time().time - promoted, 8.1) << "at most 7 s and 1 on the promotion screen";
    EXPECT_TRUE(logged("NO INTERNET"));
    EXPECT_TRUE(logged("Internet Error"));
    ASSERT_TRUE(reach("main"));
    tap("Canvas/Normal/Missions");
    ASSERT_TRUE(reach("stage_select", 0.1));
    EXPECT_EQ(prefs().getInt("mode"), 1);
    tap("Canvas/Back");
    ASSERT_TRUE(reach("main", 0.1));
    tap("Canvas/Normal/Missions");
    ASSERT_TRUE(reach("stage_select", 0.1));
    backKey();
    EXPECT_EQ(engine->activeSceneName(), "main");
    // A stage button stores its own stage and goes through the mission loading screen.
    tap("Canvas/Normal/Missions");
    ASSERT_TRUE(reach("stage_select", 0.1));
    tap("Canvas/Chapter0/Stage1");
    EXPECT_EQ(engine->activeSceneName(), "loading_tomission");
    EXPECT_EQ(prefs().getInt("stage"), 1);
}

TEST_F(MenuTest, SurvivalMapPanelsPageWithoutWrappingAndTheButtonChoosesTheMap) {
    boot();
    open("survival_select");
    auto& sel = *engine->world().findComponent<SurSelect>();
    tap("Canvas/Left");
    EXPECT_EQ(sel.Number_Map, 0);
    EXPECT_TRUE(shown("Canvas/Map0"));
    // Three presses from map 0 go 0, 1, 2 and stay at 2. The arrow has to remain on show at the
    // last panel too, because tap() fails on a hidden or covered widget.
    tap("Canvas/Right"), tap("Canvas/Right"), tap("Canvas/Right");
    EXPECT_EQ(sel.Number_Map, 2);
    EXPECT_TRUE(shown("Canvas/Map2"));
    EXPECT_FALSE(shown("Canvas/Map0"));
    EXPECT_FALSE(shown("Canvas/Map1"));
    // The map that starts is the button's, whatever panel is on show.
    sel.tosurvival(1);
    EXPECT_EQ(prefs().getInt("SM"), 1);
    EXPECT_EQ(prefs().getInt("mode"), 0);
    // The method was called directly, so no tap() has run the frame that carries out the scene
    // change. The reference sel belongs to the old scene and must not be used after this.
    engine->runFrames(1);
    EXPECT_EQ(engine->activeSceneName(), "loading_tosurvival");
}

// Each map's panel shows the picture drawn from that map and the best kill count of its own key.
TEST_F(MenuTest, SurvivalMapPanelsShowTheirMapsPictureAndItsBestKillCount) {
    boot();
    // The keys the hunt's results card raises on each map.
    prefs().setInt(mapBestKey(1), 12);
    prefs().setInt(mapBestKey(2), 1);
    open("survival_select");
    const char* const best[] = {"Not hunted yet", "Best: 12 kills", "Best: 1 kill"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string panel = "Canvas/Map" + std::to_string(i);
        EXPECT_EQ(widget(panel + "/Best").getComponent<Label>()->text, best[i]);
        const std::string image = widget(panel + "/Picture").getComponent<Sprite>()->image;
        EXPECT_EQ(image, "Survival/SM" + std::to_string(i + 1));
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(SCOPEHUNT_ASSET_DIR) / "textures" / (image + ".png")));
    }
}

// The button of stage n (1 to 24), on its chapter's page: eight to a chapter, one per map.
std::string stageButton(int n) { return "Canvas/Chapter" + std::to_string((n - 1) / 8) + "/Stage" + std::to_string(n); }

// Which buttons are offered for a highest cleared stage: those cleared and the one after, on
// the page of its map, up to the last stage; and nothing cleared offers stage 1 alone.
TEST_F(MenuTest, TheStagesClearedAndTheNextOneAreOfferedOnTheirChaptersPages) {
    const struct {
        int cleared;  // stored "clear_stage"; -1 leaves it unwritten
        int offered;  // the highest stage button shown
    } cases[] = {{-1, 1}, {1, 2}, {3, 4}, {8, 9}, {15, 16}, {16, 17}, {23, 24}, {24, 24}, {40, 24},
                 {std::numeric_limits<int>::max(), 24}};
    boot();
    for (const auto& c : cases) {
        SCOPED_TRACE("clear_stage " + std::to_string(c.cleared));
        if (c.cleared >= 0) prefs().setInt("clear_stage", c.cleared);
        open("stage_select");
        auto& sel = *engine->world().findComponent<stage_select_script>();
        ASSERT_EQ(sel.btn_stage.size(), 24u);
        for (int n = 1; n <= 24; ++n) {
            GameObject& button = widget(stageButton(n));
            EXPECT_EQ(sel.btn_stage[n - 1].get(), &button) << "stage " << n << " out of order";
            EXPECT_EQ(button.activeSelf(), n <= c.offered) << "stage " << n;
        }
    }
    EXPECT_EQ(engine->world().find("Canvas")->transform().find("Chapter0/Stage0"), nullptr) << "stage 0 has no button";
}

// Every button is labelled with the stage it starts, and pressing it stores that stage and
// goes through the mission loading screen.
TEST_F(MenuTest, EachStageButtonStartsTheStageItsLabelNames) {
    boot();
    prefs().setInt("clear_stage", 24);
    for (int n = 1; n <= 24; ++n) {
        SCOPED_TRACE("stage " + std::to_string(n));
        open("stage_select");
        for (int page = 0; page < (n - 1) / 8; ++page) tap("Canvas/Right");
        EXPECT_EQ(widget(stageButton(n) + "/Caption").getComponent<Label>()->text, "Stage " + std::to_string(n));
        prefs().setInt("stage", -1);
        tap(stageButton(n));
        EXPECT_EQ(prefs().getInt("stage"), n);
        EXPECT_EQ(engine->activeSceneName(), "loading_tomission");
    }
}

TEST_F(MenuTest, ChaptersStopAtTheEnds) {
    boot();
    open("stage_select");
    auto& sel = *engine->world().findComponent<stage_select_script>();
    EXPECT_EQ(sel.max_chap, 3);
    tap("Canvas/Left");
    EXPECT_EQ(sel.chapter, 0);
    tap("Canvas/Right"), tap("Canvas/Right"), tap("Canvas/Right");
    EXPECT_EQ(sel.chapter, 2);
    EXPECT_TRUE(shown("Canvas/Chapter2"));
    EXPECT_FALSE(shown("Canvas/Chapter1"));
    tap("Canvas/Left");
    EXPECT_TRUE(shown("Canvas/Chapter1"));
}

TEST_F(MenuTest, AClearStageBelowZeroIsLoggedAndOffersTheFirstStage) {
    boot();
    prefs().setInt("clear_stage", -5);
    open("stage_select");
    EXPECT_TRUE(widget(stageButton(1)).activeSelf());
    EXPECT_FALSE(widget(stageButton(2)).activeSelf());
    EXPECT_TRUE(logged("stage_select_script: stored clear_stage -5 is below 0; the first stage button is offered"));
}

TEST_F(MenuTest, TheBackKeyOpensTheExitConfirmationOnlyFromTheMenu) {
    boot();
    open("main");
    auto& menu = *engine->world().findComponent<Main_Script>();
    backKey();
    EXPECT_EQ(menu.state_main, Main_Script::kExit);
    EXPECT_TRUE(shown("Canvas/Exit"));
    EXPECT_FALSE(shown("Canvas/Normal"));
    // A second press neither closes the confirmation nor quits; only its buttons lead out of it.
    backKey();
    EXPECT_EQ(menu.state_main, Main_Script::kExit);
    tap("Canvas/Exit/No");
    EXPECT_EQ(menu.state_main, Main_Script::kNormal);
    EXPECT_TRUE(shown("Canvas/Normal"));
    tap("Canvas/Normal/Options");
    EXPECT_TRUE(shown("Canvas/Options"));
    // On the options panel the key does nothing: the state stays kOption, and the panel has to be
    // left through Done before the key can open the confirmation again.
    backKey();
    EXPECT_EQ(menu.state_main, Main_Script::kOption);
    // A gamepad's B is the same back key.
    tap("Canvas/Options/Done");
    input->injectGamepadButton(0, GamepadButton::East, true);
    engine->runFrames(1);
    EXPECT_EQ(menu.state_main, Main_Script::kExit);
    tap("Canvas/Exit/Yes");
    EXPECT_TRUE(engine->quitRequested());
}

// A dialog just opened holds the selection on its safe choice: an arrow then Enter on it, with
// nothing selected before, stays in the game; the dialog opened again shows its ring on "Stay",
// and leaving takes a deliberate step onto "Leave".
TEST_F(MenuTest, ArrowThenEnterOnAFreshExitDialogStaysAndLeavingTakesAStepOntoLeave) {
    boot();
    open("main");
    auto& menu = *engine->world().findComponent<Main_Script>();
    auto press = [this](platform::Key key) {
        input->injectKey(key, true);
        engine->runFrames(1);
        input->injectKey(key, false);
        engine->runFrames(1);
    };
    backKey();
    ASSERT_EQ(menu.state_main, Main_Script::kExit);
    press(platform::Key::RightArrow);
    press(platform::Key::Return);
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_EQ(menu.state_main, Main_Script::kNormal);
    backKey();
    EXPECT_EQ(ui->selected(), &widget("Canvas/Exit/No")) << "the dialog opens on its safe choice";
    press(platform::Key::LeftArrow);
    EXPECT_EQ(ui->selected(), &widget("Canvas/Exit/Yes"));
    press(platform::Key::Return);
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(MenuTest, TheMenuShowsTheChosenRifleAndDressesTheHunterInTheChosenSkin) {
    boot();
    prefs().setInt("gunnum", 3);
    prefs().setInt("char", 2);
    engine->time().setTimeScale(0);  // as a finished hunt leaves it
    open("main");
    auto& menu = *engine->world().findComponent<Main_Script>();
    EXPECT_EQ(engine->time().timeScale(), 1);
    for (int g = 0; g < static_cast<int>(menu.gunob.size()); ++g) EXPECT_EQ(menu.gunob[g]->activeSelf(), g == 3) << g;
    ASSERT_GE(menu.playerob.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(menu.playerob[i]->getComponent<RendererComponent>()->color(), menu.charmat[2].color) << i;
}

TEST_F(MenuTest, AStoredRifleOrSkinOutOfRangeIsLoggedAndTheMenuStillShows) {
    boot();
    // The two values miss the valid range on opposite sides, 11 above and -1 below, so both ends
    // of the check are exercised. Each bad value gets its own log line, and neither keeps the menu
    // from opening.
    prefs().setInt("gunnum", 11);
    prefs().setInt("char", -1);
    open("main");
    EXPECT_TRUE(logged("Main_Script: stored weapon 11 has no model; none is shown"));
    EXPECT_TRUE(logged("Main_Script: stored skin -1 has no material; the models keep theirs"));
    EXPECT_TRUE(shown("Canvas/Normal"));
}

TEST_F(MenuTest, ALanguageButtonStoresItsIndexAndReloadsTheMenu) {
    boot();
    open("main");
    tap("Canvas/Normal/Options");
    tap("Canvas/Options/Language6");
    EXPECT_EQ(prefs().getInt("Language"), 6);
    // The menu is looked up only after the tap, because the reload replaces the scene's objects
    // and a reference taken earlier would dangle.
    auto& menu = *engine->world().findComponent<Main_Script>();
    EXPECT_EQ(menu.state_main, Main_Script::kNormal);  // a fresh menu
    EXPECT_FALSE(shown("Canvas/Options"));
}

TEST_F(MenuTest, TheArmoryButtonsOpenTheirScreensAndQuickHuntKeepsTheSurvivalMap) {
    boot();
    const struct {
        const char* button;
        const char* scene;
    } doors[] = {{"Canvas/Normal/Weapon", "weapon"}, {"Canvas/Normal/Character", "char"}, {"Canvas/Normal/GoldShop", "shop"}};
    for (const auto& door : doors) {
        open("main");
        // The 5 is a marker. The weapon and character doors must leave it as it is, while the
        // shop's door overwrites it with 0.
        prefs().setInt("ShopState", 5);
        tap(door.button);
        engine->runFrames(1);
        EXPECT_EQ(engine->activeSceneName(), door.scene) << door.button;
        // Wrapping one side in std::string compares the text; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(prefs().getInt("ShopState"), door.scene == std::string("shop") ? 0 : 5) << "the shop's door stores tab 0";
    }
    open("main");
    // Map 2 is stored although the quick hunt opens the first map, so the check below can tell
    // that the button leaves the player's choice alone.
    prefs().setInt("SM", 2);
    tap("Canvas/Normal/QuickHunt");
    engine->runFrames(1);
    EXPECT_EQ(prefs().getInt("mode"), 0);
    EXPECT_EQ(prefs().getInt("SM"), 2);
    EXPECT_EQ(engine->activeSceneName(), "game_survival") << "straight to the first map, no loading screen";
}

TEST_F(MenuTest, TheCommunityPageButtonIsRefusedWithOneLine) {
    boot();
    open("main");
    tap("Canvas/Normal/Options");
    // Clearing the log after the options are open makes the count below cover the tap on the page
    // button and its frame alone.
    engine->log().clear();
    tap("Canvas/Options/Page");
    ASSERT_EQ(engine->log().lines().size(), 1u);
    EXPECT_EQ(engine->log().lines()[0], "Main_Script.tofacebook: the browser was given an empty address; nothing is opened");
}

TEST_F(MenuTest, TheLogoWaitsStrictlyLongerAndALoadingScreenLoadsAtItsTime) {
    boot();
    // Quarter-second frames add up exactly: the logo shows for 2 s, the loading screen waits 1.5 s.
    ASSERT_TRUE(engine->loadSceneNow("logo").ok());
    // Eight frames make exactly 2.0 s and the logo is still up, so its test is a strict "longer
    // than"; the ninth frame, at 2.25 s, moves on. The scene is loaded without open(), whose
    // ordinary frame would spoil the exact sum.
    for (int i = 0; i < 8; ++i) engine->runFrame(0.25f);
    ASSERT_NE(engine->world().findComponent<Logo_Script>(), nullptr);
    ASSERT_EQ(engine->world().findComponent<Logo_Script>()->time_stream_r1, 2.0f);
    EXPECT_EQ(engine->activeSceneName(), "logo");
    engine->runFrame(0.25f);
    EXPECT_EQ(engine->activeSceneName(), "main");

    ASSERT_TRUE(engine->loadSceneNow("loading_tomain").ok());
    // Five frames make 1.25 s, short of the wait. The sixth reaches exactly 1.5 s and already
    // loads, so this comparison includes equality, unlike the logo's.
    for (int i = 0; i < 5; ++i) engine->runFrame(0.25f);
    EXPECT_EQ(engine->activeSceneName(), "loading_tomain");
    engine->runFrame(0.25f);
    EXPECT_EQ(engine->activeSceneName(), "main");
}

TEST_F(MenuTest, TheLoadingBarFillsOverTheWait) {
    boot();
    open("loading_tomission");
    auto& bar = *widget("Canvas/Bar").getComponent<Slider>();
    float before = bar.value();
    // The frame run by open() is the 45th, and 45 / 60 = 0.75 s, half of the wait. The tolerance
    // of 0.02 on the bar is 0.03 s, a little under two frames.
    engine->runFrames(44);  // 0.75 s of 1.5
    EXPECT_GT(bar.value(), before);
    EXPECT_NEAR(bar.value(), 0.5f, 0.02f);
}

TEST_F(MenuTest, ALoadingScreenWithoutATargetOrWithOneNotInTheBuildLandsOnTheMenu) {
    boot();
    open("loading_tomain");
    auto& timer = *engine->world().findComponent<loading>();
    timer.nextscene = "";
    // 100 frames are about 1.67 s, past the 1.5 s wait. The target was changed after the first
    // activation and still takes effect, so it is read when the wait ends and not when the screen
    // starts.
    engine->runFrames(100);
    EXPECT_EQ(engine->activeSceneName(), "main");
    EXPECT_TRUE(logged("loading on Loading: no scene to go to; back to the main menu"));
    open("loading_tomission");
    engine->world().findComponent<loading>()->nextscene = "no_such_hunt";
    engine->runFrames(100);
    EXPECT_EQ(engine->activeSceneName(), "main");
    EXPECT_TRUE(logged("loading on Loading: scene 'no_such_hunt' is not in the build; back to the main menu"));
}

TEST_F(MenuTest, LoadingTheStartSceneTwiceLeavesTwoSurvivingHolders) {
    boot();
    ASSERT_TRUE(reach("main", kStartToMain));
    open("start");
    ASSERT_TRUE(reach("main", kStartToMain));
    // The holder outlives scene changes, and a second start scene adds its own without removing
    // the first: one from boot() and one from open() make two.
    EXPECT_EQ(testing_support::liveRootsNamed(*engine, "Lifecycle"), 2);
}

}  // namespace
