// DataBaseScript: the weapon catalogue — the fixed figures of every rifle by index and level,
// skin and upgrade prices, and the scene-set table of weapon buy and upgrade prices.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/core.h"

struct WeaponPriceData {
    std::string Weapon_Name;       // shown nowhere; keeps the table readable
    int Weapon_Buy_Price = 0;      // gold to buy the weapon
    int Weapon_Upgrade_Price = 0;  // price unit of one upgrade, times (level + 1)

    static void describe(platform::StructBuilder<WeaponPriceData>& s) {
        s.field("Weapon_Name", &WeaponPriceData::Weapon_Name)
            .field("Weapon_Buy_Price", &WeaponPriceData::Weapon_Buy_Price)
            .field("Weapon_Upgrade_Price", &WeaponPriceData::Weapon_Upgrade_Price);
    }
};

class DataBaseScript : public platform::Component {
public:
    // The registered live catalogue; empty until the first copy is activated (or once removed).
    static inline platform::Ref<DataBaseScript> instance;
    std::vector<WeaponPriceData> WeaponClassData;  // one row per weapon index; scene data

    static constexpr int kWeaponCount = 11;

    static void describe(platform::TypeBuilder<DataBaseScript>& t);

    void onStart() override;

    // damage, ammo, range (zoom figure), at_speed (cool-down s) of a weapon at a level; zeros outside 0..10.
    std::array<float, 4> DataGetWeapon(int Gunnum, int GunLv) const;
    // Price of a skin; 0 outside 2..20.
    int DataGetSkinPrice(int SkinNumb) const;
    // 100 n² + 200 for n in 0..5; 0 otherwise.
    int DataGetUpgradePrice(int upgradenum) const;
};
