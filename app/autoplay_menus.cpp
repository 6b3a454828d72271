// The autoplay bot on the menu screens: the main menu's turns, the stage and map selections,
// and the armory round (weapons, skins, the gold shop and its free-gold video, the options).
#include <array>

#include "app/autoplay.h"
#include "game/armory/armory.h"
#include "game/menu/main_script.h"
#include "game/menu/message_button.h"
#include "game/menu/scene_flow.h"
#include "game/menu/stage_select.h"
#include "game/save/save.h"

using platform::GameObject;

namespace {

// The settings the options errand changes, one a round; each comes back in a later round.
constexpr std::array<const char*, 10> kSettings = {
    "toggleMusic", "toggleBulletCamera", "sensitivityUp",   "toggleLeftHanded", "volumeDown",
    "toggleMusic", "toggleBulletCamera", "sensitivityDown", "toggleLeftHanded", "volumeUp"};

// Whether entry i of a stored array of flags is set (a short array owns nothing past its end).
bool has(const std::vector<bool>& flags, int i) { return i >= 0 && i < static_cast<int>(flags.size()) && flags[i]; }

bool below(const platform::Transform& t, const platform::Transform& ancestor) {
    for (const platform::Transform* p = t.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

}  // namespace

template <class T>
bool AutoplayBot::tapComponent() {
    for (auto* c : engine_.world().findComponents<T>())
        if (c->isActiveAndEnabled() && tapVisual(c)) return true;
    return false;
}

// The live record, found and never made: a bot that only reads must not add a manager.
const GameData* AutoplayBot::record() const {
    const auto* data = engine_.world().findComponent<DataManager>();
    return data ? &data->gameData : nullptr;
}

bool AutoplayBot::onMenu() {
    platform::World& world = engine_.world();
    if (auto* menu = world.findComponent<Main_Script>()) onMainMenu(*menu);
    else if (world.findComponent<stage_select_script>()) chooseStage();
    else if (world.findComponent<SurSelect>()) chooseMap();
    else if (auto* weapons = world.findComponent<weapon_script>()) onWeaponScreen(*weapons);
    else if (auto* skins = world.findComponent<char_Script>()) onSkinScreen(*skins);
    else if (auto* shop = world.findComponent<shop_script>()) onShop(*shop);
    else if (engine_.activeSceneName() == "freegold") onFreeGold();
    else return false;
    return true;
}

// A round of the armory, then the campaign, then survival, then the armory again.
void AutoplayBot::onMainMenu(Main_Script& menu) {
    if (turn_ == Turn::Armory) return runErrand(menu);
    if (menu.state_main != Main_Script::kNormal) {
        tapButton("tono");
        return;
    }
    huntsThisTurn_ = 0;
    bool tapped = turn_ == Turn::Campaign ? tapButton("tomissionmode") : tapSceneButton("survival_select");
    if (!tapped) return;
    survivalTurn_ = turn_ == Turn::Survival;
    turn_ = turn_ == Turn::Campaign ? Turn::Survival : Turn::Armory;
    waitFor(kAfterRestart);
}

// Each errand's screen is opened from the menu; the options are the menu's own panel.
void AutoplayBot::runErrand(Main_Script& menu) {
    const bool normal = menu.state_main == Main_Script::kNormal;
    if (round_.errand != Errand::Options && !normal) {
        tapButton("tono");
        return;
    }
    bool tapped = false;
    switch (round_.errand) {
        case Errand::Shop: tapped = tapComponent<toshop>(); break;
        case Errand::Weapons: tapped = tapButton("weapon_scene"); break;
        case Errand::Skins: tapped = tapButton("char_scene"); break;
        case Errand::Options:
            if (normal) {
                if (tapButton("tooption")) waitFor(kAfterTap);
                return;
            }
            if (!screen_.changed) {
                screen_.changed = tapButton(kSettings[static_cast<std::size_t>(round_.number) % kSettings.size()]);
                waitFor(kAfterTap);
                return;
            }
            tapped = tapButton("tono");
            break;
        case Errand::Done: break;
    }
    if (!tapped) return;
    round_.errand = static_cast<Errand>(static_cast<int>(round_.errand) + 1);
    if (round_.errand == Errand::Done) {
        round_ = Round{round_.number + 1};
        turn_ = Turn::Campaign;
    }
    waitFor(kAfterRestart);
}

// A dear purchase is asked about first: the bot means what it pressed and says yes.
bool AutoplayBot::confirmPurchase() {
    if (!tapButton("confirm")) return false;
    waitFor(kAfterTap);
    return true;
}

// Browses right for the first rifle the gold reaches and buys it; failing that, goes back to
// the rifle the screen opened on (the chosen one) and upgrades it once if the gold reaches.
// It leaves on an owned rifle, so the choice is never lost to rifle 0.
void AutoplayBot::onWeaponScreen(weapon_script& screen) {
    if (confirmPurchase()) return;
    const int shown = screen.shownWeapon();
    if (screen_.opened < 0) screen_.opened = shown;
    const GameData* data = record();
    const bool owned = data && has(data->Weapon_Have, shown);
    const int gold = data ? data->gold : 0;
    if (!screen_.bought && !screen_.browsed) {
        if (!owned && screen.priceGun() <= gold) {
            screen_.bought = tapButton("buygun");
        } else if (shown + 1 < screen.offered()) {
            tapButton("toright");
        } else {
            screen_.browsed = true;
        }
    } else if (!screen_.bought && shown > screen_.opened) {
        tapButton("toleft");
    } else if (!screen_.bought && !screen_.upgraded && owned && screen.level() < weapon_script::kMaxLevel &&
               screen.priceUpgrade() <= gold) {
        screen_.upgraded = tapButton("upgradegun");
    } else {
        tapButton("tomain");
    }
    waitFor(kAfterTap);
}

// Browses right for the first skin the gold reaches and buys it; Back leaves on an owned skin
// (on any other it shows the chosen skin again, and the next Back leaves).
void AutoplayBot::onSkinScreen(char_Script& screen) {
    if (confirmPurchase()) return;
    const int shown = screen.shownSkin();
    const GameData* data = record();
    const bool owned = data && has(data->Char_Have, shown);
    if (!screen_.bought && !screen_.browsed) {
        if (!owned && data && screen.price() <= data->gold) screen_.bought = tapButton("buychar");
        else if (shown + 1 < screen.offered()) tapButton("rightbtn");
        else screen_.browsed = true;
    } else {
        tapButton("tomainbtn");
    }
    waitFor(kAfterTap);
}

// A pack (a different one each round), then the free-gold video, then back to the menu. A
// control on the hidden tab is reached by opening the tab that holds it.
void AutoplayBot::onShop(shop_script& shop) {
    auto openTabOf = [&](const std::string& method, std::optional<int> num) {
        for (auto* b : engine_.world().findComponents<MessageButton>()) {
            auto* withNum = dynamic_cast<UIButtonMessageInt*>(b);
            if (b->functionName != method || (num && (!withNum || withNum->num != *num))) continue;
            for (int tab = 0; tab < static_cast<int>(shop.UI_FORM.size()); ++tab)
                if (shop.UI_FORM[tab] && below(b->transform(), shop.UI_FORM[tab]->transform()))
                    return tapButton("TOBTNSELECT", tab);
        }
        return false;
    };
    const int pack = round_.number % 4;
    if (!round_.packTaken) {
        round_.packTaken = tapButton("GETGOLD", pack);
        if (!round_.packTaken) openTabOf("GETGOLD", pack);
    } else if (!round_.videoSeen) {
        if (!tapComponent<tofreegold>()) {
            for (int tab = 0; tab < static_cast<int>(shop.UI_FORM.size()); ++tab)
                if (tab != shop.ShopState && tapButton("TOBTNSELECT", tab)) break;
        }
    } else {
        tapButton("tomain");
    }
    waitFor(kAfterTap);
}

// Presses Watch until a video comes (the first press may only start its load), then back to
// the shop once the video has been closed; without a video after a few presses it goes back.
void AutoplayBot::onFreeGold() {
    if (!round_.videoSeen && screen_.presses < kVideoPresses) {
        if (tapButton("ViewVideo")) ++screen_.presses;
        waitFor(2.0);
        return;
    }
    if (!round_.videoSeen) {
        engine_.log().write("autoplay: no video came on the free-gold screen after " + std::to_string(kVideoPresses) +
                            " presses of its button");
        round_.videoSeen = true;
    }
    tapComponent<toshop_free>();
    waitFor(kAfterTap);
}

// The last stage button on offer (the highest open stage): paged to its chapter, then pressed;
// the stage it starts is the button's own.
void AutoplayBot::chooseStage() {
    auto& select = *engine_.world().findComponent<stage_select_script>();
    GameObject* button = nullptr;
    for (const platform::ObjectRef& b : select.btn_stage)
        if (b && b->activeSelf()) button = b.get();
    if (!button) return;
    if (!button->activeInHierarchy()) {
        int page = -1;
        for (int c = 0; c < static_cast<int>(select.stageob.size()); ++c)
            if (select.stageob[c] && below(button->transform(), select.stageob[c]->transform())) page = c;
        if (page < 0) return;
        if (tapButton(page > select.chapter ? "btn_right" : "btn_left")) waitFor(kAfterPage);
        return;
    }
    if (tapVisual(button->getComponent<MessageButton>())) waitFor(kAfterRestart);
}

// This turn's map: its panel paged to, then its start button pressed; the next turn takes the next map.
void AutoplayBot::chooseMap() {
    auto& select = *engine_.world().findComponent<SurSelect>();
    if (select.MapOb.empty()) return;
    int map = survivalMap_ % static_cast<int>(select.MapOb.size());
    if (select.Number_Map != map) {
        if (tapButton(map > select.Number_Map ? "RightBtn" : "LeftBtn")) waitFor(kAfterPage);
        return;
    }
    if (tapButton("tosurvival", map)) {
        ++survivalMap_;
        waitFor(kAfterRestart);
    }
}
