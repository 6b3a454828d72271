// GDriver: the promotion screen. Reads the remote sheet's five promotion slots and its event
// table, shows one other app's picture (tap: its store page; close button or back key: leave),
// stores this app's event values, obeys the sheet's switch that turns the app off, and always
// moves on to `NextScene`: 7 s after it starts, 2.5 s after the sheet lists only this app, or
// at once when closed, each time 1 s after the event check.
#pragma once
#include <array>
#include <string>

#include "platform/core/core.h"
#include "platform/ui/widgets.h"

class GoSheets;

class GDriver : public platform::Component {
public:
    // One row of the sheet's event table.
    struct EventClass {
        std::string APP_ID_ = "NULL";
        std::string EVENT1 = "NULL";  // one leading character, then a decimal integer
        std::string EVENT2 = "NULL";
        std::string EVENT3 = "NULL";
        std::string ACTIVE = "TRUE";  // "FALSE" turns the app off; kept as the notice
    };
    static constexpr int kSlots = 5;
    static constexpr int kEventRows = 100;

    bool Portrait = true;        // portrait pictures (column 3) or landscape ones (column 4)
    std::string APPID;           // this app's id as the sheet lists it
    std::string URL_ORIGIN;      // the spreadsheet service's https origin (scheme and host)
    std::string URL_GSHEET;      // the sheet's document id
    std::string URL_GSHEET_IOS;  // a second document id, kept for the other store's build
    platform::ObjectRef AD_OB;   // the promotion panel
    platform::Ref<GoSheets> sheets;
    platform::Ref<platform::UiTexture> Img_Texture;  // shows the promotion picture
    std::string NextScene;       // where the screen leads

    std::array<std::string, kSlots> APP_ID;
    std::array<std::string, kSlots> URL_IMG_P;
    std::array<std::string, kSlots> URL_IMG_L;
    std::array<std::string, kSlots> URL_STORE;
    std::array<EventClass, kEventRows> EVENT;
    int randnum = 0;      // the chosen slot
    int MoveNumber = 20;  // redraws left when the draw hits this app

    // Name under which the downloaded picture is known to the renderer.
    static constexpr const char* kPictureName = "remote/promotion";

    static void describe(platform::TypeBuilder<GDriver>& t);

    void onStart() override;
    void onFrame() override;

    // The callback of every cell lookup.
    void OnCheck(const std::string& url, int column, int row, const std::string& value);
    // Draws a slot that is not this app and shows its picture.
    void SelectAds();
    // Downloads the picture at `value` into Img_Texture.
    platform::Routine LoadTexture(std::string value);
    // Waits `NextTime` seconds of game time, then leaves.
    platform::Routine NextGo(float NextTime);
    // The event check, 1 s, then NextScene.
    platform::Routine NextSceneGo();
    // Stores this app's event values; quits the app when its row is switched off.
    void CheckEvent();
    // Close button and back key: hide the panel and leave.
    void ToX();
    // Tap on the promotion: the chosen slot's store page in the browser.
    void OpenURL_();

    // The sheet's TSV export address, built from the origin and the document id.
    std::string sheetAddress() const;

private:
    void askRemainingCells();
    void ask(int column, int row);
    void slotCell(int column, int row, const std::string& value);
    void eventCell(int column, int row, const std::string& value);
};
