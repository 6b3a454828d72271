/*
 * Browses, buys and upgrades weapons. change_gun sets gunnum and shows the model, then
 * GetWeaponDate caches that weapon's level, figures and prices; the methods here call them in that
 * order. onFrame draws the cached numbers but reads names and ownership live. buygun and
 * upgradegun check the gold and may hand over to the prompt, while confirmbuy and confirmupgrade
 * check again, change the record, save it, log it and refresh the cache.
 */
#include "game/armory/weapon_script.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/armory/purchase_prompt.h"
#include "game/armory/record_access.h"
#include "game/weapon/data_base_script.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"

void weapon_script::describe(platform::TypeBuilder<weapon_script>& t) {
    t.field("weapon", &weapon_script::weapon);
    t.field("damage_ui", &weapon_script::damage_ui).field("ammo_ui", &weapon_script::ammo_ui);
    t.field("range_ui", &weapon_script::range_ui);
    t.field("damage_bar", &weapon_script::damage_bar).field("ammo_bar", &weapon_script::ammo_bar);
    t.field("range_bar", &weapon_script::range_bar);
    t.field("lockob", &weapon_script::lockob).field("buyob", &weapon_script::buyob);
    t.field("upgradeob", &weapon_script::upgradeob);
    t.field("price_label", &weapon_script::price_label).field("upgrade_label", &weapon_script::upgrade_label);
    t.field("upgrade_num", &weapon_script::upgrade_num);
    t.field("sfx_buy", &weapon_script::sfx_buy).field("sfx_error", &weapon_script::sfx_error);
    t.field("sfx_click", &weapon_script::sfx_click);
    t.field("name_label", &weapon_script::name_label).field("about_label", &weapon_script::about_label);
    t.field("prompt", &weapon_script::prompt);
    // These two names must match the strings given to prompt->ask, since a YES comes back as a
    // message of that name.
    t.message("confirmbuy", &weapon_script::confirmbuy).message("confirmupgrade", &weapon_script::confirmupgrade);
    t.message("toright", &weapon_script::toright).message("toleft", &weapon_script::toleft);
    t.message("buygun", &weapon_script::buygun).message("upgradegun", &weapon_script::upgradegun);
    t.message("tomain", &weapon_script::tomain).message("change_gun", &weapon_script::change_gun);
}

int weapon_script::offered() const {
    const DataBaseScript* catalogue = DataBaseScript::instance.in(engine());
    std::size_t rows = catalogue ? catalogue->WeaponClassData.size() : 0;
    const GameData& data = armory::record(engine());
    // The shortest of the four lists wins: 10 models, 10 catalogue rows, 8 levels and 10 owned
    // flags offer 8 weapons. Without a catalogue the row count is 0 and nothing is offered.
    std::size_t n = std::min({weapon.size(), rows, data.Weapon_Lv.size(), data.Weapon_Have.size()});
    return static_cast<int>(n);
}

bool weapon_script::owned() const { return armory::at(armory::record(engine()).Weapon_Have, gunnum); }

// The pointer leads into the catalogue's own vector, so callers use it at once and do not keep it.
// Null means there is no catalogue or no row for this weapon.
const WeaponPriceData* weapon_script::row() const {
    const DataBaseScript* catalogue = DataBaseScript::instance.get();
    if (!catalogue || !armory::reaches(catalogue->WeaponClassData, gunnum)) return nullptr;
    return &catalogue->WeaponClassData[static_cast<std::size_t>(gunnum)];
}

void weapon_script::onStart() {
    int stored = engine().prefs().getInt("gunnum");
    int count = offered();
    // Too few covered weapons discard the stored choice even when it is in range: with 8 of 10
    // covered, a stored 3 is still replaced by 0.
    if (count < static_cast<int>(weapon.size())) {
        log("weapon_script: the record or the price table covers " + std::to_string(count) + " of " +
            std::to_string(weapon.size()) + " weapons; showing weapon 0");
        stored = 0;
    } else if (!showable(stored)) {
        log("weapon_script: stored gunnum " + std::to_string(stored) + " is not a weapon of this screen; showing weapon 0");
        stored = 0;
    }
    // Must come before GetWeaponDate, which looks everything up by the gunnum set here.
    change_gun(stored);
    GetWeaponDate();
}

void weapon_script::change_gun(int numb) {
    // Weapon 0 is the fallback itself, so it goes through without a log line even when showable
    // refuses it.
    if (!showable(numb) && numb != 0) {
        log("weapon_script: weapon " + std::to_string(numb) + " cannot be shown; showing weapon 0");
        numb = 0;
    }
    gunnum = numb;
    // The confirming methods act on the current gunnum and cached prices, so a question left open
    // would have its YES applied to the newly shown weapon.
    if (prompt) prompt->close();
    // Hiding all models first leaves at most one active, whichever were on when the scene opened.
    for (platform::ObjectRef& model : weapon)
        if (model) model->setActive(false);
    if (armory::reaches(weapon, numb) && weapon[static_cast<std::size_t>(numb)])
        weapon[static_cast<std::size_t>(numb)]->setActive(true);
}

void weapon_script::GetWeaponDate() {
    const GameData& data = armory::record(engine());
    W_Lv = armory::at(data.Weapon_Lv, gunnum);
    const DataBaseScript* catalogue = DataBaseScript::instance.in(engine());
    if (!catalogue || !armory::reaches(catalogue->WeaponClassData, gunnum)) {
        // Cleared so that the previous weapon's figures do not stay on screen under this one.
        damage = ammo = range = price_gun = price_upgrade = 0;
        return;
    }
    auto figures = catalogue->DataGetWeapon(gunnum, W_Lv);
    // The casts cut off any fraction, so a label and its bar work from the same whole number.
    damage = static_cast<int>(figures[0]);
    ammo = static_cast<int>(figures[1]);
    range = static_cast<int>(figures[2]);
    const WeaponPriceData& row = catalogue->WeaponClassData[static_cast<std::size_t>(gunnum)];
    // The buying price is flat, while the upgrade price grows with the level: a row price of 300
    // at level 2 gives 300 * 3 = 900.
    price_gun = row.Weapon_Buy_Price;
    // Wraps as 32-bit integers do rather than overflowing.
    price_upgrade = static_cast<int>(static_cast<std::uint32_t>(row.Weapon_Upgrade_Price) *
                                     static_cast<std::uint32_t>(W_Lv + 1));
}

void weapon_script::onFrame() {
    if (damage_ui) damage_ui->text = std::to_string(damage);
    if (ammo_ui) ammo_ui->text = std::to_string(ammo);
    if (range_ui) range_ui->text = std::to_string(range);
    // The three factors bring 500 damage, 100 ammo and 25 range each to a bar value of 1.
    if (damage_bar) damage_bar->setValue(static_cast<float>(damage) * 0.002f);
    if (ammo_bar) ammo_bar->setValue(static_cast<float>(ammo) * 0.01f);
    if (range_bar) range_bar->setValue(static_cast<float>(range) * 0.04f);
    if (price_label) price_label->text = std::to_string(price_gun);
    if (upgrade_label) upgrade_label->text = std::to_string(price_upgrade);
    if (upgrade_num) upgrade_num->text = platform::uiText(engine(), "armory.level", {std::to_string(W_Lv)});
    const WeaponPriceData* shown = row();
    if (name_label) name_label->text = shown ? shown->Weapon_Name : "";
    if (about_label) about_label->text = shown ? shown->Weapon_About : "";
    bool have = owned();
    if (lockob) lockob->setActive(!have);
    if (buyob) buyob->setActive(!have);
    // An owned weapon at kMaxLevel shows none of the three objects: lock and buy go with
    // ownership, upgrade with the level.
    if (upgradeob) upgradeob->setActive(have && W_Lv < kMaxLevel);
}

void weapon_script::toright() {
    // With 8 weapons offered, weapon 7 fails 7 < 7 and gets the error sound instead of wrapping
    // round to 0.
    if (gunnum < offered() - 1) {
        change_gun(gunnum + 1);
        GetWeaponDate();
        armory::play(*this, sfx_click);
    } else {
        armory::play(*this, sfx_error);
    }
}

void weapon_script::toleft() {
    if (gunnum > 0) {
        change_gun(gunnum - 1);
        GetWeaponDate();
        armory::play(*this, sfx_click);
    } else {
        armory::play(*this, sfx_error);
    }
}

void weapon_script::buygun() {
    const GameData& data = armory::record(engine());
    if (!armory::reaches(data.Weapon_Have, gunnum)) return armory::play(*this, sfx_error);
    // Refusing comes before asking, so the player is not questioned about a weapon the gold cannot
    // cover.
    if (armory::refuse(*this, prompt, sfx_error, data.gold, price_gun)) return;
    if (prompt && prompt->asks(price_gun)) {
        const WeaponPriceData* shown = row();
        prompt->ask("Buy " + (shown ? shown->Weapon_Name : std::string("this rifle")) + " for " +
                        armory::goldText(price_gun) + " gold?",
                    gameObject().ref(), "confirmbuy");
        return;
    }
    confirmbuy();
}

// May run some time after buygun, when the prompt is answered, so the array and gold checks are
// made again on the record as it stands.
void weapon_script::confirmbuy() {
    GameData& data = armory::record(engine());
    if (!armory::reaches(data.Weapon_Have, gunnum)) return armory::play(*this, sfx_error);
    if (armory::refuse(*this, prompt, sfx_error, data.gold, price_gun)) return;
    armory::play(*this, sfx_buy);
    const std::int32_t before = data.gold;
    data.Weapon_Have[static_cast<std::size_t>(gunnum)] = true;
    data.gold -= price_gun;
    armory::save(engine());
    // ledgerItem reads the record, so it has to follow the changes to report the new owned flag
    // and level.
    armory::noteGold(engine(), before, ledgerItem(data, "bought"));
    GetWeaponDate();
}

void weapon_script::upgradegun() {
    const GameData& data = armory::record(engine());
    if (!armory::reaches(data.Weapon_Lv, gunnum)) return armory::play(*this, sfx_error);
    if (armory::refuse(*this, prompt, sfx_error, data.gold, price_upgrade)) return;
    if (prompt && prompt->asks(price_upgrade)) {
        // The level named is the one being bought, and price_upgrade was worked out from the same
        // W_Lv + 1.
        prompt->ask("Upgrade to LV. " + std::to_string(W_Lv + 1) + " for " + armory::goldText(price_upgrade) + " gold?",
                    gameObject().ref(), "confirmupgrade");
        return;
    }
    confirmupgrade();
}

void weapon_script::confirmupgrade() {
    GameData& data = armory::record(engine());
    if (!armory::reaches(data.Weapon_Lv, gunnum)) return armory::play(*this, sfx_error);
    if (armory::refuse(*this, prompt, sfx_error, data.gold, price_upgrade)) return;
    armory::play(*this, sfx_buy);
    // Taken before the deduction, as the ledger line is written from the old balance.
    const std::int32_t before = data.gold;
    data.Weapon_Lv[static_cast<std::size_t>(gunnum)] += 1;
    data.gold -= price_upgrade;
    armory::save(engine());
    armory::noteGold(engine(), before, ledgerItem(data, "upgraded"));
    // The level has moved, so figures and price must be read again: with a row price of 300, going
    // from level 1 to 2 raises the next upgrade from 600 to 900.
    GetWeaponDate();
}

// Weapon 2 bought at level 0 gives "weapon 2 bought (owned 1, level 0)".
std::string weapon_script::ledgerItem(const GameData& data, const char* done) const {
    return "weapon " + std::to_string(gunnum) + " " + done + " (owned " +
           std::to_string(armory::at(data.Weapon_Have, gunnum) ? 1 : 0) + ", level " +
           std::to_string(armory::at(data.Weapon_Lv, gunnum)) + ")";
}

void weapon_script::tomain() {
    // The choice is stored only for an owned weapon, and before the menu scene is loaded.
    if (owned()) {
        engine().prefs().setInt("gunnum", gunnum);
        engine().loadScene("main");
        return;
    }
    // On an unowned weapon the screen stays open and returns to weapon 0, not to the stored
    // choice; a further press leaves if weapon 0 is owned.
    change_gun(0);
    GetWeaponDate();
}
