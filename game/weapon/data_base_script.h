// DataBaseScript: the weapon catalogue — the fixed figures of every rifle by index and level,
// skin and upgrade prices, and the scene-set table of weapon buy and upgrade prices.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/core.h"

struct WeaponPriceData {
    std::string Weapon_Name;       // the rifle's name on the weapon screen
    std::string Weapon_About;      // one line on what sets it apart
    int Weapon_Buy_Price = 0;      // gold to buy the weapon
    int Weapon_Upgrade_Price = 0;  // price unit of one upgrade, times (level + 1)

    static void describe(platform::StructBuilder<WeaponPriceData>& s) {
        s.field("Weapon_Name", &WeaponPriceData::Weapon_Name)
            .field("Weapon_Buy_Price", &WeaponPriceData::Weapon_Buy_Price)
            .field("Weapon_Upgrade_Price", &WeaponPriceData::Weapon_Upgrade_Price)
            .field("Weapon_About", &WeaponPriceData::Weapon_About);
    }
};

// A skin's words on the character screen (its price is the catalogue's fixed table).
struct SkinInfoData {
    std::string Skin_Name;
    std::string Skin_About;  // one line

    static void describe(platform::StructBuilder<SkinInfoData>& s) {
        s.field("Skin_Name", &SkinInfoData::Skin_Name).field("Skin_About", &SkinInfoData::Skin_About);
    }
};

class DataBaseScript : public platform::Component {
public:
    // The registered live catalogue; empty until the first copy is activated (or once removed).
    static inline platform::Ref<DataBaseScript> instance;
    std::vector<WeaponPriceData> WeaponClassData;  // one row per weapon index; scene data
    std::vector<SkinInfoData> SkinData;            // one row per skin number; scene data

    static constexpr int kWeaponCount = 11;

    static void describe(platform::TypeBuilder<DataBaseScript>& t);

    void onStart() override;

    // damage, ammo, range (zoom figure), at_speed (cool-down s) of a weapon at a level; zeros outside 0..10.
    std::array<float, 4> DataGetWeapon(int Gunnum, int GunLv) const;
    // The words of skin `SkinNumb`: an empty row where the table does not reach.
    const SkinInfoData& skin(int SkinNumb) const;
    // Price of a skin; 0 outside 2..20.
    int DataGetSkinPrice(int SkinNumb) const;
    // 100 n² + 200 for n in 0..5; 0 otherwise.
    int DataGetUpgradePrice(int upgradenum) const;
};
