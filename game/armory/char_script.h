// char_Script: the character screen — browse the skins on the figure, see each one's price,
// buy one that is not owned, and leave on an owned skin to choose it ("char"). Skin prices
// come from the catalogue; a purchase is saved at once.
#pragma once
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/render/material.h"
#include "platform/ui/widgets.h"

class PurchasePrompt;

class char_Script : public platform::Component {
public:
    static constexpr int kPaintedParts = 6;  // the figure's parts that wear the skin

    // --- scene data ---
    std::vector<platform::Material> playerskin;  // one material per skin number
    std::vector<platform::ObjectRef> playerob;   // the figure's parts; the first six are painted
    platform::Ref<platform::Label> needgold;     // the shown skin's price
    platform::ObjectRef lockob, buyob;
    platform::AudioClipRef sfx_buy, sfx_error;
    platform::Ref<platform::Label> name_label, about_label;  // the catalogue's name and line for the shown skin
    platform::Ref<PurchasePrompt> prompt;  // says what a refused purchase needs, asks before a dear one

    static void describe(platform::TypeBuilder<char_Script>& t);

    // --- button operations ---
    void rightbtn();     // next skin; nothing on the last
    void leftbtn();      // previous skin; nothing on the first
    void buychar();      // buys the shown skin if the gold reaches its price
    void tomainbtn();    // on an owned skin: choose it and go to the menu; else back to the chosen skin
    void select_char();  // stores the shown skin as the chosen one
    void confirmbuy();   // the prompt's YES: the purchase asked about, with the gold checked again

    // Paints the figure with the shown skin.
    void skinchange();
    // Refreshes the shown skin's price.
    void ChangePrice();

    void onStart() override;
    void onFrame() override;

    int shownSkin() const { return playernum; }
    int price() const { return Price_Int; }
    // How many skins can be shown: both the materials and the record's array reach them.
    int offered() const;

private:
    // The stored choice, or 0 (logged) when this screen cannot show it.
    int storedChoice() const;
    bool owned() const;

    int playernum = 0;
    int Price_Int = 0;
};
