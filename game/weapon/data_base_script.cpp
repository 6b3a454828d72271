/*
 * Answers lookups of weapon figures, skin entries and prices by number. Weapon figures and prices
 * come from the constants here, while skin() reads the SkinData list; a number out of range yields
 * zeros or an empty entry instead of failing. The first component to start becomes the shared
 * instance.
 */
#include "game/weapon/data_base_script.h"

namespace {

struct WeaponFigures {
    int damageBase, damageStep, ammoBase, ammoStep;
    float zoom, coolDown;
};

// The row is the gun number, so order matters. A row left out would be zero-filled without a
// compile error.
constexpr WeaponFigures kWeapons[DataBaseScript::kWeaponCount] = {
    {100, 10, 15, 2, 10, 0.8f}, {120, 12, 20, 3, 16, 0.7f}, {150, 15, 30, 4, 16, 0.6f},
    {220, 22, 40, 5, 9, 0.3f},  {200, 20, 35, 4, 15, 0.5f}, {200, 20, 50, 5, 16, 0.5f},
    {150, 15, 70, 5, 12, 0.5f}, {250, 25, 40, 4, 18, 0.5f}, {100, 10, 15, 2, 10, 0.5f},
    {100, 10, 15, 2, 10, 0.5f}, {100, 10, 15, 2, 10, 0.5f},
};

// Indexed by skin number minus 2; the bounds in DataGetSkinPrice must change along with its
// length.
constexpr int kSkinPrices[] = {200, 300, 250, 500, 600, 800, 400, 800, 400, 1000,
                               800, 500, 1200, 2200, 1200, 1200, 1000, 900, 2500};  // skins 2..20

}  // namespace

void DataBaseScript::describe(platform::TypeBuilder<DataBaseScript>& t) {
    t.field("WeaponClassData", &DataBaseScript::WeaponClassData).field("SkinData", &DataBaseScript::SkinData);
}

const SkinInfoData& DataBaseScript::skin(int SkinNumb) const {
    // Static, so the returned reference outlives the call.
    static const SkinInfoData kNone;
    if (SkinNumb < 0 || SkinNumb >= static_cast<int>(SkinData.size())) return kNone;
    return SkinData[static_cast<std::size_t>(SkinNumb)];
}

void DataBaseScript::onStart() {
    if (!instance) {
        instance = platform::Ref<DataBaseScript>(this);
        log("Instacne Is " + gameObject().name + " (DataBaseScript)");
    } else {
        log("Instance Not Setup");
    }
    gameObject().markSurviveSceneChanges();
}

std::array<float, 4> DataBaseScript::DataGetWeapon(int Gunnum, int GunLv) const {
    if (Gunnum < 0 || Gunnum >= kWeaponCount) return {0, 0, 0, 0};
    // Gun 1 at level 3 gives damage 120 + 3 * 12 = 156 and ammo 20 + 3 * 3 = 29; zoom and cooldown
    // ignore the level.
    const WeaponFigures& w = kWeapons[Gunnum];
    return {static_cast<float>(w.damageBase + GunLv * w.damageStep), static_cast<float>(w.ammoBase + GunLv * w.ammoStep),
            w.zoom, w.coolDown};
}

int DataBaseScript::DataGetSkinPrice(int SkinNumb) const {
    return SkinNumb >= 2 && SkinNumb <= 20 ? kSkinPrices[SkinNumb - 2] : 0;
}

int DataBaseScript::DataGetUpgradePrice(int upgradenum) const {
    // Grows with the square: 200 at 0, 300 at 1, 2700 at 5.
    return upgradenum >= 0 && upgradenum <= 5 ? 100 * upgradenum * upgradenum + 200 : 0;
}
