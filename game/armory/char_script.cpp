/*
 * Browses skins by number: a change of playernum is followed by a repaint of the figure and then a
 * refresh of Price_Int, which the purchase steps charge. onFrame redraws the labels and the lock
 * and buy objects from that state and the live record, so browsing and buying need not touch them.
 * A purchase goes through buychar, which may stop at the prompt's question, and then confirmbuy,
 * which alone changes the record. The number kept under "char" is read on start and when the
 * player tries to leave on an unowned skin.
 */
#include "game/armory/char_script.h"

#include <algorithm>
#include <string>

#include "game/armory/purchase_prompt.h"
#include "game/armory/record_access.h"
#include "game/weapon/data_base_script.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderers.h"

void char_Script::describe(platform::TypeBuilder<char_Script>& t) {
    t.field("playerskin", &char_Script::playerskin).field("playerob", &char_Script::playerob);
    t.field("needgold", &char_Script::needgold).field("lockob", &char_Script::lockob).field("buyob", &char_Script::buyob);
    t.field("sfx_buy", &char_Script::sfx_buy).field("sfx_error", &char_Script::sfx_error);
    t.message("rightbtn", &char_Script::rightbtn).message("leftbtn", &char_Script::leftbtn);
    t.message("buychar", &char_Script::buychar).message("tomainbtn", &char_Script::tomainbtn);
    t.message("select_char", &char_Script::select_char);
    t.field("name_label", &char_Script::name_label).field("about_label", &char_Script::about_label);
    t.field("prompt", &char_Script::prompt);
    t.message("confirmbuy", &char_Script::confirmbuy);
}

int char_Script::offered() const {
    // The smaller size bounds browsing, so 8 materials with a record of 5 entries offer skins 0 to
    // 4.
    return static_cast<int>(std::min(playerskin.size(), armory::record(engine()).Char_Have.size()));
}

bool char_Script::owned() const { return armory::at(armory::record(engine()).Char_Have, playernum); }

int char_Script::storedChoice() const {
    int stored = engine().prefs().getInt("char");
    int count = offered();
    // A record shorter than the material list gives up the stored choice even when it is in range:
    // with 5 of 8 skins covered, a stored 3 still yields 0.
    if (count < static_cast<int>(playerskin.size())) {
        log("char_Script: the record covers " + std::to_string(count) + " of " + std::to_string(playerskin.size()) +
            " skins; showing skin 0");
        return 0;
    }
    if (stored < 0 || stored >= count) {
        log("char_Script: stored char " + std::to_string(stored) + " is not a skin of this screen; showing skin 0");
        return 0;
    }
    return stored;
}

void char_Script::onStart() {
    playernum = storedChoice();
    Price_Int = 0;
    skinchange();
    ChangePrice();
}

void char_Script::skinchange() {
    // With no materials at all storedChoice still returns 0, so this guard keeps the index below
    // off an empty list.
    if (!armory::reaches(playerskin, playernum)) return;
    const platform::Material& skin = playerskin[static_cast<std::size_t>(playernum)];
    std::size_t parts = std::min<std::size_t>(kPaintedParts, playerob.size());
    for (std::size_t i = 0; i < parts; ++i) {
        if (!playerob[i]) continue;
        if (auto* r = playerob[i]->getComponent<platform::RendererComponent>()) r->setMaterial(skin);
    }
}

void char_Script::ChangePrice() {
    const DataBaseScript* catalogue = DataBaseScript::instance.in(engine());
    Price_Int = catalogue ? catalogue->DataGetSkinPrice(playernum) : 0;
    // confirmbuy acts on whatever skin is shown, so a question left open while browsing would have
    // its YES buy a different skin from the one it named.
    if (prompt) prompt->close();
}

void char_Script::onFrame() {
    if (needgold) needgold->text = std::to_string(Price_Int);
    const DataBaseScript* catalogue = DataBaseScript::instance.get();
    if (name_label) name_label->text = catalogue ? catalogue->skin(playernum).Skin_Name : "";
    if (about_label) about_label->text = catalogue ? catalogue->skin(playernum).Skin_About : "";
    bool have = owned();
    if (lockob) lockob->setActive(!have);
    if (buyob) buyob->setActive(!have);
}

void char_Script::rightbtn() {
    // With nothing offered the limit is -1, so skin 0 stays put.
    if (playernum >= offered() - 1) return;
    playernum += 1;
    skinchange();
    ChangePrice();
}

void char_Script::leftbtn() {
    if (playernum <= 0) return;
    playernum -= 1;
    skinchange();
    ChangePrice();
}

void char_Script::buychar() {
    const GameData& data = armory::record(engine());
    if (!armory::reaches(data.Char_Have, playernum)) return armory::play(*this, sfx_error);
    // Too little gold is settled before the question, so the prompt asks only about purchases the
    // balance covers at that moment.
    if (armory::refuse(*this, prompt, sfx_error, data.gold, Price_Int)) return;
    if (prompt && prompt->asks(Price_Int)) {
        const DataBaseScript* catalogue = DataBaseScript::instance.get();
        std::string name = catalogue ? catalogue->skin(playernum).Skin_Name : "";
        prompt->ask("Buy " + (name.empty() ? std::string("this skin") : name) + " for " + armory::goldText(Price_Int) +
                        " gold?",
                    gameObject().ref(), "confirmbuy");
        return;
    }
    confirmbuy();
}

// Runs straight from buychar or later as the prompt's message, so both checks are repeated against
// the record as it is now.
void char_Script::confirmbuy() {
    GameData& data = armory::record(engine());
    if (!armory::reaches(data.Char_Have, playernum)) return armory::play(*this, sfx_error);
    if (armory::refuse(*this, prompt, sfx_error, data.gold, Price_Int)) return;
    // The ledger needs the balance from before the deduction: with 5000 gold and a price of 1200,
    // `before` stays 5000 while the record drops to 3800.
    const std::int32_t before = data.gold;
    data.Char_Have[static_cast<std::size_t>(playernum)] = true;
    data.gold -= Price_Int;
    armory::play(*this, sfx_buy);
    armory::save(engine());
    armory::noteGold(engine(), before,
                     "skin " + std::to_string(playernum) + " bought (owned " +
                         std::to_string(armory::at(data.Char_Have, playernum) ? 1 : 0) + ")");
}

void char_Script::select_char() { engine().prefs().setInt("char", playernum); }

void char_Script::tomainbtn() {
    if (owned()) {
        select_char();
        engine().loadScene("main");
        return;
    }
    // The skin is not owned, so the scene stays open on the stored choice; figure and price both
    // depend on playernum and must follow it.
    playernum = storedChoice();
    skinchange();
    ChangePrice();
}
