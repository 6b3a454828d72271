// The gold shop and its doors: shop_script (two tab pages, the gold packs, back to the menu),
// toshop / toshop_free / tofreegold (buttons that open the shop or the free-gold scene), and
// gold_label (a label on any canvas kept equal to the record's gold).
#pragma once
#include <vector>

#include "platform/core/core.h"
#include "platform/ui/widgets.h"

class shop_script : public platform::Component {
public:
    // --- scene data ---
    std::vector<platform::Ref<platform::Sprite>> Sprite_Btn;  // tab button 0 and tab button 1
    std::vector<platform::ObjectRef> UI_FORM;                 // tab page 0 and tab page 1
    int ShopState = 0;  // the open tab; reset to 1 when the screen opens; other values freeze the display

    static void describe(platform::TypeBuilder<shop_script>& t);

    // Gold a pack credits; 0 for a number that is not a pack.
    static int packGold(int i);

    void TOBTNSELECT(int i);     // opens tab i from the next display step
    void GETGOLD(int i);         // credits pack i (no payment step) and saves, whatever i is
    void purchase_inapp(int i);  // no payment service: does nothing
    void tomain();               // back to the menu

    void onStart() override;
    void onFrame() override;

private:
    void showTab(int open);
};

// A button that opens the shop, storing tab 0 under "ShopState".
class toshop : public platform::Component {
public:
    static void describe(platform::TypeBuilder<toshop>& t);
    void OnClick();
};

// A button that opens the shop, storing tab 1 under "ShopState".
class toshop_free : public platform::Component {
public:
    static void describe(platform::TypeBuilder<toshop_free>& t);
    void OnClick();
};

// A button that opens the free-gold scene.
class tofreegold : public platform::Component {
public:
    static void describe(platform::TypeBuilder<tofreegold>& t);
    void OnClick();
};

// Keeps a label showing the record's gold; with no label named it uses the Label on its own
// object, so dropping the component on a labelled widget is enough.
class gold_label : public platform::Component {
public:
    platform::Ref<platform::Label> thislabel;

    static void describe(platform::TypeBuilder<gold_label>& t);
    void onFrame() override;
};
