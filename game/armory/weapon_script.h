// weapon_script: the weapon screen — browse the rifles one at a time, see each one's figures
// at its level, buy, upgrade up to level 10, and leave on an owned rifle to choose it
// ("gunnum"). Prices and figures come from the catalogue; every purchase is saved at once.
#pragma once
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/ui/widgets.h"

class PurchasePrompt;
struct GameData;

class weapon_script : public platform::Component {
public:
    static constexpr int kMaxLevel = 10;  // the upgrade control hides from this level on

    // --- scene data ---
    std::vector<platform::ObjectRef> weapon;  // one model per weapon index; only the shown one is active
    platform::Ref<platform::Label> damage_ui, ammo_ui, range_ui;
    platform::Ref<platform::Slider> damage_bar, ammo_bar, range_bar;
    platform::ObjectRef lockob, buyob, upgradeob;
    platform::Ref<platform::Label> price_label, upgrade_label, upgrade_num;
    platform::AudioClipRef sfx_buy, sfx_error, sfx_click;
    platform::Ref<platform::Label> name_label, about_label;  // the catalogue's name and line for the shown rifle
    platform::Ref<PurchasePrompt> prompt;  // says what a refused purchase needs, asks before a dear one

    static void describe(platform::TypeBuilder<weapon_script>& t);

    // --- button operations ---
    void toright();     // next weapon; an error sound on the last
    void toleft();      // previous weapon; an error sound on the first
    void buygun();      // buys the shown weapon if the gold reaches its price
    void upgradegun();  // raises the shown weapon's level if the gold reaches the price
    void tomain();      // on an owned weapon: choose it and go to the menu; else show weapon 0
    // The prompt's YES: the purchase asked about, with the gold checked again.
    void confirmbuy();
    void confirmupgrade();

    // Shows weapon `numb` (an index the screen cannot show falls back to 0, logged).
    void change_gun(int numb);
    // Refreshes the shown weapon's level, figures and prices.
    void GetWeaponDate();

    void onStart() override;
    void onFrame() override;

    // --- what the screen shows (read by tests and the frame step) ---
    int shownWeapon() const { return gunnum; }
    int level() const { return W_Lv; }
    int priceGun() const { return price_gun; }
    int priceUpgrade() const { return price_upgrade; }
    // How many weapons can be shown: models, price rows and the record's arrays all reach them.
    int offered() const;

private:
    bool showable(int numb) const { return numb >= 0 && numb < offered(); }
    // The gold ledger's words for what was `done` to the shown weapon, with its state after.
    std::string ledgerItem(const GameData& data, const char* done) const;
    bool owned() const;
    // The catalogue's row for the shown weapon, or null.
    const struct WeaponPriceData* row() const;

    int gunnum = 0;
    int damage = 0, ammo = 0, range = 0;
    int W_Lv = 0;
    int price_gun = 0, price_upgrade = 0;
};
