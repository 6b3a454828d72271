/*
 * Runs a two-tab gold shop with the buttons and balance label around it. TOBTNSELECT only changes
 * ShopState, and onFrame applies it to the pages and tab colours on its next run. GETGOLD credits
 * the record, saves it and then writes the ledger line; gold_label picks up the new balance by
 * reading the record each frame.
 */
#include "game/armory/shop_script.h"

#include <string>

#include "game/armory/record_access.h"
#include "platform/prefs/prefs.h"

namespace {
const platform::Color kOpenTab{0, 1, 0, 1};
const platform::Color kClosedTab{1, 1, 1, 1};
}  // namespace

void shop_script::describe(platform::TypeBuilder<shop_script>& t) {
    t.field("Sprite_Btn", &shop_script::Sprite_Btn).field("UI_FORM", &shop_script::UI_FORM);
    t.field("ShopState", &shop_script::ShopState);
    t.message("TOBTNSELECT", &shop_script::TOBTNSELECT).message("GETGOLD", &shop_script::GETGOLD);
    t.message("purchase_inapp", &shop_script::purchase_inapp).message("tomain", &shop_script::tomain);
}

int shop_script::packGold(int i) {
    switch (i) {
        case 0: return 1500;
        case 1: return 7500;
        case 2: return 15000;
        case 3: return 30000;
        default: return 0;
    }
}

void shop_script::onStart() { ShopState = 1; }

void shop_script::onFrame() {
    // Other values must not reach showTab: an open tab of 2 would match neither index and hide
    // both pages.
    if (ShopState == 0 || ShopState == 1) showTab(ShopState);
}

void shop_script::showTab(int open) {
    for (int i = 0; i < 2; ++i) {
        // Page and button are tested separately, so a short list or an empty slot leaves out just
        // that item.
        if (armory::reaches(UI_FORM, i) && UI_FORM[static_cast<std::size_t>(i)])
            UI_FORM[static_cast<std::size_t>(i)]->setActive(i == open);
        if (armory::reaches(Sprite_Btn, i) && Sprite_Btn[static_cast<std::size_t>(i)])
            Sprite_Btn[static_cast<std::size_t>(i)]->color = i == open ? kOpenTab : kClosedTab;
    }
}

void shop_script::TOBTNSELECT(int i) { ShopState = i; }

void shop_script::GETGOLD(int i) {
    GameData& record = armory::record(engine());
    // Copied before the credit, because `record` refers to the live data and the next statement
    // overwrites the balance the ledger line needs.
    const std::int32_t before = record.gold;
    record.gold = addGold(before, packGold(i));
    armory::save(engine());
    armory::noteGold(engine(), before, "pack " + std::to_string(i));
}

void shop_script::purchase_inapp(int) {}

void shop_script::tomain() { engine().loadScene("main"); }

void toshop::describe(platform::TypeBuilder<toshop>& t) { t.message("OnClick", &toshop::OnClick); }

void toshop::OnClick() {
    engine().prefs().setInt("ShopState", 0);
    engine().loadScene("shop");
}

void toshop_free::describe(platform::TypeBuilder<toshop_free>& t) { t.message("OnClick", &toshop_free::OnClick); }

void toshop_free::OnClick() {
    engine().prefs().setInt("ShopState", 1);
    engine().loadScene("shop");
}

void tofreegold::describe(platform::TypeBuilder<tofreegold>& t) { t.message("OnClick", &tofreegold::OnClick); }

void tofreegold::OnClick() { engine().loadScene("freegold"); }

void gold_label::describe(platform::TypeBuilder<gold_label>& t) { t.field("thislabel", &gold_label::thislabel); }

void gold_label::onFrame() {
    // With neither a named label nor one on this object, nothing is written.
    platform::Label* label = thislabel ? thislabel.get() : getComponent<platform::Label>();
    if (label) label->text = std::to_string(armory::record(engine()).gold);
}
