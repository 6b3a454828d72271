// The player record: the one lasting document of the player's progress. Its member order
// is the member order of the stored text, so it is part of the save format.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

struct GameData {
    std::int32_t gold = 0;                          // gold balance; never clamped
    std::int32_t gem = 0;                           // stored only
    std::optional<std::string> playerName;          // generated once; none until then
    std::int32_t playerLevel = 0;                   // stored only
    std::vector<std::int32_t> Weapon_Lv = std::vector<std::int32_t>(100);  // upgrade level by weapon index
    std::vector<bool> Weapon_Have = std::vector<bool>(100);                // owned weapons
    std::vector<std::int32_t> Char_Lv = std::vector<std::int32_t>(100);    // stored only
    std::vector<bool> Char_Have = std::vector<bool>(100);                  // owned skins
    std::vector<std::int32_t> Upgrade_Lv = std::vector<std::int32_t>(50);  // stored only
    std::vector<std::int32_t> Material_Have = std::vector<std::int32_t>(100);
    std::vector<std::int32_t> stageClear = std::vector<std::int32_t>(500);
    std::vector<std::int32_t> eventClear = std::vector<std::int32_t>(500);
    std::vector<std::int32_t> InventoryWeapon = std::vector<std::int32_t>(3);
    std::int32_t ClearStage = 0;

    bool operator==(const GameData&) const = default;

    // Every member, in stored order.
    template <class V>
    void visit(V& v) {
        v("gold", gold);
        v("gem", gem);
        v("playerName", playerName);
        v("playerLevel", playerLevel);
        v("Weapon_Lv", Weapon_Lv);
        v("Weapon_Have", Weapon_Have);
        v("Char_Lv", Char_Lv);
        v("Char_Have", Char_Have);
        v("Upgrade_Lv", Upgrade_Lv);
        v("Material_Have", Material_Have);
        v("stageClear", stageClear);
        v("eventClear", eventClear);
        v("InventoryWeapon", InventoryWeapon);
        v("ClearStage", ClearStage);
    }
};

// The highest upgrade level the weapon screen offers; stored levels beyond it are not the game's.
inline constexpr std::int32_t kMaxWeaponLevel = 10;

// `balance` changed by `amount`, saturating at the ends of the stored range instead of wrapping
// (a player who somehow holds two billion gold keeps it rather than going negative).
inline std::int32_t addGold(std::int32_t balance, std::int64_t amount) {
    const std::int64_t sum = std::int64_t{balance} + std::clamp<std::int64_t>(amount, INT32_MIN, INT32_MAX);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

// Brings numbers read from a store into what play can produce: gold at least 0, weapon levels
// 0 to kMaxWeaponLevel. True when anything had to change.
inline bool clampToPlayableRange(GameData& record) {
    bool changed = false;
    auto clampTo = [&changed](std::int32_t& v, std::int32_t lo, std::int32_t hi) {
        const std::int32_t c = std::clamp(v, lo, hi);
        changed |= c != v;
        v = c;
    };
    clampTo(record.gold, 0, std::numeric_limits<std::int32_t>::max());
    for (std::int32_t& level : record.Weapon_Lv) clampTo(level, 0, kMaxWeaponLevel);
    return changed;
}
