// The weapon screen through its real buttons, the catalogue of the start scene and the real store.
#include "tests/game/armory/armory_fixture.h"

#include "game/armory/armory.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"

namespace {

class WeaponScreen : public ArmoryTest {
protected:
    // Valid only while the weapon scene is loaded: both lookups are dereferenced unchecked.
    weapon_script& screen() { return *object("Screen").getComponent<weapon_script>(); }
    // The slider's filled part as a fraction, not the figure printed beside it.
    float bar(const std::string& row) { return object("Canvas/Panel/" + row + "/Bar").getComponent<platform::Slider>()->value(); }
    void clickTimes(const std::string& path, int n) {
        for (int i = 0; i < n; ++i) click(path);
    }
};

// Follows one purchase from the locked rifle to the disk. The price equals the balance, so the
// comparison must admit equality, and the gold stays at 1500 until the question is answered with
// Yes.
TEST_F(WeaponScreen, GoldEqualToThePriceBuysTheRifleAndTheStoreHasItWhenTheScreenReturns) {
    record().gold = 1500;  // the price of rifle 1
    store();
    open("weapon");
    click("Canvas/Next");
    EXPECT_EQ(text("Canvas/Panel/Buy/Price"), "1500");
    EXPECT_TRUE(shown("Canvas/Lock"));
    EXPECT_FALSE(shown("Canvas/Panel/Upgrade"));

    click("Canvas/Panel/Buy");
    EXPECT_EQ(text("Canvas/Prompt/Ask/Card/Text"), "Buy Ranger for 1,500 gold?") << "a purchase over 1,000 is asked first";
    EXPECT_EQ(record().gold, 1500);
    click("Canvas/Prompt/Ask/Card/Yes");
    EXPECT_FALSE(shown("Canvas/Prompt/Ask"));
    EXPECT_EQ(record().gold, 0);
    EXPECT_TRUE(record().Weapon_Have[1]);
    EXPECT_FALSE(shown("Canvas/Lock"));
    EXPECT_FALSE(shown("Canvas/Panel/Buy"));
    EXPECT_TRUE(shown("Canvas/Panel/Upgrade")) << "level 0 can be upgraded";
    EXPECT_EQ(text("Canvas/GoldCounter/Value"), "0");

    click("Canvas/Back");
    EXPECT_EQ(engine->activeSceneName(), "main");
    // Leaving on an owned rifle makes it the chosen one.
    EXPECT_EQ(engine->prefs().getInt("gunnum"), 1);
    GameData disk = onDisk();
    EXPECT_EQ(disk.gold, 0);
    EXPECT_TRUE(disk.Weapon_Have[1]);
}

TEST_F(WeaponScreen, OneGoldShortOfTheUpgradeIsRefusedWithAnErrorAndNothingSaved) {
    record().gold = 99;  // rifle 0's first upgrade costs 100
    store();
    open("weapon");
    // Taken after the screen has opened, so only what the refused press does can make a
    // difference.
    const GameData before = stored();
    click("Canvas/Panel/Upgrade");
    EXPECT_EQ(text("Canvas/Panel/Level"), "LV. 0");
    EXPECT_EQ(record().gold, 99);
    EXPECT_EQ(record().Weapon_Lv[0], 0);
    EXPECT_EQ(soundsPlaying(), 1) << "the error sound";
    EXPECT_TRUE(stored() == before) << "nothing saved";
}

TEST_F(WeaponScreen, LevelNineUpgradedOnceReachesTenAndTheUpgradeControlGoes) {
    // Set directly, since reaching level 9 by purchases would cost 100 + 200 + ... + 900 = 4,500
    // gold.
    record().Weapon_Lv[0] = 9;
    record().gold = 1000;  // 100 x (9 + 1)
    store();
    open("weapon");
    EXPECT_EQ(text("Canvas/Panel/Upgrade/Price"), "1000");
    click("Canvas/Panel/Upgrade");
    EXPECT_EQ(text("Canvas/Panel/Level"), "LV. 10");
    // Level 10 is the top: the upgrade control goes, and the buy control does not come back in its
    // place on an owned rifle.
    EXPECT_FALSE(shown("Canvas/Panel/Upgrade"));
    EXPECT_FALSE(shown("Canvas/Panel/Buy"));
    EXPECT_EQ(record().gold, 0);
    click("Canvas/Back");
    GameData disk = onDisk();
    EXPECT_EQ(disk.Weapon_Lv[0], 10);
    EXPECT_EQ(disk.gold, 0);
}

TEST_F(WeaponScreen, BrowsingPastEitherEndSoundsAnErrorAndKeepsTheShownRifle) {
    open("weapon");
    screen().sfx_click = {};  // only the error sound is left to hear
    click("Canvas/Prev");
    EXPECT_EQ(screen().shownWeapon(), 0);
    EXPECT_EQ(soundsPlaying(), 1);
    // Ten presses lead from rifle 0 to rifle 10, the last of eleven. The count of sounds stays at
    // the 1 from the earlier error, and the next press, past the end, brings it to 2.
    clickTimes("Canvas/Next", 10);
    EXPECT_EQ(screen().shownWeapon(), 10);
    EXPECT_EQ(soundsPlaying(), 1) << "browsing is not an error";
    click("Canvas/Next");
    EXPECT_EQ(screen().shownWeapon(), 10);
    EXPECT_EQ(soundsPlaying(), 2);
    // Exactly one model may be visible, so a rifle left on the turntable by an earlier press is
    // caught.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(shown("Turntable/Rifle" + std::to_string(i)), i == 10) << i;
}

// Arrow keys or a D-pad reach the controls, the selected one is ringed, and Enter / A presses it.
TEST_F(WeaponScreen, AGamepadBrowsesAndBuysWithTheFocusedControlRinged) {
    record().gold = 1500;
    store();
    open("weapon");
    // Asserted, not just expected: submit() presses whatever has the focus, so going on from the
    // wrong control would test something else.
    ASSERT_TRUE(navigateTo("Canvas/Next"));
    EXPECT_TRUE(ringed("Canvas/Next"));
    EXPECT_FALSE(ringed("Canvas/Prev"));
    submit();
    EXPECT_EQ(screen().shownWeapon(), 1);
    ASSERT_TRUE(navigateTo("Canvas/Panel/Buy"));
    EXPECT_TRUE(ringed("Canvas/Panel/Buy"));
    submit();
    // The question opens on its safe answer: Enter at once buys nothing.
    EXPECT_TRUE(ringed("Canvas/Prompt/Ask/Card/No"));
    // The focus has to be moved to Yes on purpose before the purchase can go through.
    ASSERT_TRUE(navigateTo("Canvas/Prompt/Ask/Card/Yes"));
    submit();
    EXPECT_TRUE(record().Weapon_Have[1]);
    EXPECT_EQ(stored().gold, 0);
}

// However the turntable (or a drag) has turned it, every rifle stays on the screen between the
// browse buttons, clear of them: the longer rifles are shown smaller.
TEST_F(WeaponScreen, EveryRifleStaysBetweenTheBrowseButtonsWhicheverWayItTurns) {
    open("weapon");
    auto* renderer = engine->findSystem<platform::Renderer>();
    platform::Camera* camera = platform::Camera::main(*engine);
    ASSERT_NE(camera, nullptr);
    // The placed rectangles are read next, so the layout has to be brought up to date first.
    ui->refresh();
    // The free space runs from the previous button's right edge to the next button's left edge.
    const float left = object("Canvas/Prev").getComponent<platform::UiVisual>()->placedRect().right();
    const float right = object("Canvas/Next").getComponent<platform::UiVisual>()->placedRect().x;
    platform::Transform& turntable = object("Turntable").transform();
    for (int w = 0; w < 11; ++w) {
        // Shows the rifle directly, owned or not, so no press or purchase is needed to go through
        // all eleven.
        screen().change_gun(w);
        // Starts inverted, so the first corner measured replaces both. The extremes are gathered
        // over the whole turn and compared once per rifle.
        float lo = 1e9f, hi = -1e9f;
        // The angle is set by hand in 36 steps and no frame runs in between, so the turntable
        // cannot turn on by itself during the measurement.
        for (int yaw = 0; yaw < 360; yaw += 10) {
            turntable.setLocalEulerAngles({0, static_cast<float>(yaw), 0});
            std::vector<platform::GameObject*> parts{&object("Turntable/Rifle" + std::to_string(w))};
            // The list grows while it is walked: each part appends its children, so the whole tree
            // under the rifle is visited. It has to go by index, because push_back may move the
            // storage and would invalidate iterators.
            for (std::size_t i = 0; i < parts.size(); ++i) {
                for (platform::Transform* c : parts[i]->transform().children()) parts.push_back(&c->gameObject());
                auto* mesh = parts[i]->getComponent<platform::MeshRenderer>();
                const platform::MeshData* data = mesh ? mesh->resolveMesh(*renderer) : nullptr;
                // A part without a mesh has nothing to measure, but its children are already in
                // the list by now, so they are not lost.
                if (!data) continue;
                // The three low bits of k choose the larger or smaller bound on x, y and z: k = 5,
                // binary 101, takes the largest x, the smallest y and the largest z. The box
                // encloses the mesh, so its eight corners are enough and no vertex has to be read.
                for (int k = 0; k < 8; ++k) {
                    platform::Vec3 corner{k & 1 ? data->boundsMax.x : data->boundsMin.x, k & 2 ? data->boundsMax.y : data->boundsMin.y,
                                          k & 4 ? data->boundsMax.z : data->boundsMin.z};
                    float x = camera->worldToScreenPoint(parts[i]->transform().transformPoint(corner)).x;
                    lo = std::min(lo, x), hi = std::max(hi, x);
                }
            }
        }
        EXPECT_GT(lo, left) << "rifle " << w << " reaches under the previous button: " << lo << " < " << left;
        EXPECT_LT(hi, right) << "rifle " << w << " reaches under the next button: " << hi << " > " << right;
    }
}

// Two presses show rifle 2 with damage 150. The first Back goes to rifle 0 without leaving the
// scene, and its figures and model must follow; the second one leaves.
TEST_F(WeaponScreen, BackOnAnUnownedRifleShowsRifleZeroAndStaysThenLeavesOnIt) {
    open("weapon");
    clickTimes("Canvas/Next", 2);
    EXPECT_EQ(text("Canvas/Panel/Damage/Value"), "150");
    click("Canvas/Back");
    EXPECT_EQ(engine->activeSceneName(), "weapon");
    EXPECT_EQ(screen().shownWeapon(), 0);
    EXPECT_EQ(text("Canvas/Panel/Damage/Value"), "100");
    EXPECT_EQ(text("Canvas/Panel/Upgrade/Price"), "100");
    EXPECT_TRUE(shown("Turntable/Rifle0"));
    EXPECT_FALSE(shown("Turntable/Rifle2"));
    // A value that is neither the old nor the expected one, so the 0 read at the end must have
    // been written by the second Back.
    engine->prefs().setInt("gunnum", 7);
    click("Canvas/Back");
    EXPECT_EQ(engine->activeSceneName(), "main");
    EXPECT_EQ(engine->prefs().getInt("gunnum"), 0);
}

TEST_F(WeaponScreen, RifleThreeAtLevelTenShowsItsFiguresAndBars) {
    record().Weapon_Have[3] = true;
    record().Weapon_Lv[3] = 10;
    store();
    engine->prefs().setInt("gunnum", 3);
    open("weapon");
    EXPECT_EQ(text("Canvas/Panel/Damage/Value"), "440");
    EXPECT_EQ(text("Canvas/Panel/Ammo/Value"), "90");
    EXPECT_EQ(text("Canvas/Panel/Range/Value"), "9");
    // The bars are shares of a fixed full scale: 440 of 500 is 0.88, 90 of 100 is 0.9 and 9 of 25
    // is 0.36.
    EXPECT_FLOAT_EQ(bar("Damage"), 0.88f);
    EXPECT_FLOAT_EQ(bar("Ammo"), 0.9f);
    EXPECT_FLOAT_EQ(bar("Range"), 0.36f);
    EXPECT_EQ(text("Canvas/Panel/Level"), "LV. 10");
    EXPECT_FALSE(shown("Canvas/Panel/Upgrade"));
}

TEST_F(WeaponScreen, AStoredWeaponOutsideTheScreenOpensOnRifleZeroWithOneLogLine) {
    // One past the last rifle, one below the first, and a number far outside.
    for (int stored : {11, -1, 1000}) {
        SCOPED_TRACE(stored);
        engine->prefs().setInt("gunnum", stored);
        engine->log().clear();
        open("weapon");
        EXPECT_EQ(screen().shownWeapon(), 0);
        EXPECT_TRUE(shown("Turntable/Rifle0"));
        EXPECT_EQ(text("Canvas/Panel/Damage/Value"), "100");
        EXPECT_EQ(loggedLines("weapon_script"), 1);
    }
}

TEST_F(WeaponScreen, AStoredRecordWithShortArraysOpensOnRifleZeroAndBrowsesOnlyWhatItHolds) {
    // Two entries cover rifles 0 and 1. The stored 1 lies within them, yet the screen opens on 0
    // with one log line, as for a number out of range.
    record().Weapon_Have.resize(2);
    record().Weapon_Lv.resize(2);
    record().gold = 100000;
    store();
    restart();  // the short record is the stored one now
    engine->prefs().setInt("gunnum", 1);
    engine->log().clear();
    open("weapon");
    EXPECT_EQ(screen().shownWeapon(), 0);
    EXPECT_EQ(loggedLines("weapon_script"), 1);
    // Three presses from rifle 0 stop at 1, the last rifle the record has entries for. With
    // 100,000 gold, price is no obstacle to what follows.
    clickTimes("Canvas/Next", 3);
    EXPECT_EQ(screen().shownWeapon(), 1);
    // Purchase and upgrade still work on the last entry: the flag and the level are written at
    // index 1 and the arrays do not grow.
    click("Canvas/Panel/Buy");
    click("Canvas/Prompt/Ask/Card/Yes");
    click("Canvas/Panel/Upgrade");
    EXPECT_TRUE(record().Weapon_Have[1]);
    EXPECT_EQ(record().Weapon_Lv[1], 1);
    EXPECT_EQ(record().Weapon_Have.size(), 2u) << "nothing written past the stored arrays";
}

}  // namespace
