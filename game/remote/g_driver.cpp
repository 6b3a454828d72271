/*
 * Fills slot and event tables from cells of a remote sheet, draws one promotion to show, and
 * stores this app's event values before moving to the next scene. onStart asks for a single cell,
 * whose answer in slotCell releases the remaining lookups; every answer comes back through
 * OnCheck, which sorts it by row. The order of asking matters, because the last slot cell starts
 * the draw and the last event cell starts the event check. Timers and the close action run beside
 * this and end in NextSceneGo, which checks the events again with whatever has arrived by then.
 */
#include "game/remote/g_driver.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "game/remote/go_sheets.h"
#include "platform/input/input.h"
#include "platform/net/net.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"

namespace {

// Sheet rows count from 1. Rows 3 to 7 must stay as many as kSlots and rows 9 to 108 as many as
// kEventRows, since row minus first row indexes those arrays.
constexpr int kFirstSlotRow = 3;
constexpr int kLastSlotRow = 7;
constexpr int kFirstEventRow = 9;
constexpr int kLastEventRow = 108;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Drops the value's first character (a whole UTF-8 sequence) and reads the rest as a decimal
// integer: optional sign, white space around it allowed; nothing when it is not one.
std::optional<int> eventNumber(std::string_view value) {
    if (value.empty()) return std::nullopt;
    // The first byte goes whatever it is, then its UTF-8 continuation bytes (10xxxxxx). "A-12"
    // gives -12, while "57" gives 7.
    std::size_t skip = 1;
    while (skip < value.size() && (static_cast<unsigned char>(value[skip]) & 0xC0) == 0x80) ++skip;
    std::string_view rest = value.substr(skip);
    while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && isSpace(rest.back())) rest.remove_suffix(1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty()) return std::nullopt;
    long long n = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
        // Checked after each digit, so n cannot overflow. One past INT_MAX is let through here
        // because "-2147483648" needs it; without the minus sign the range check below rejects it.
        if (n > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) n = -n;
    if (n < INT_MIN || n > INT_MAX) return std::nullopt;
    return static_cast<int>(n);
}

}  // namespace

void GDriver::describe(platform::TypeBuilder<GDriver>& t) {
    t.field("Portrait", &GDriver::Portrait).field("APPID", &GDriver::APPID);
    t.field("URL_ORIGIN", &GDriver::URL_ORIGIN).field("URL_GSHEET", &GDriver::URL_GSHEET);
    t.field("URL_GSHEET_IOS", &GDriver::URL_GSHEET_IOS).field("AD_OB", &GDriver::AD_OB);
    t.field("sheets", &GDriver::sheets).field("Img_Texture", &GDriver::Img_Texture);
    t.field("NextScene", &GDriver::NextScene);
    t.message("ToX", &GDriver::ToX).message("OpenURL_", &GDriver::OpenURL_);
}

std::string GDriver::sheetAddress() const {
    // Every lookup builds the same address, which lets the sheet component answer from the text it
    // already keeps.
    return URL_ORIGIN + "/spreadsheets/u/0/d/" + URL_GSHEET + "/export?format=tsv&id=" + URL_GSHEET + "&gid=0";
}

void GDriver::onStart() {
    MoveNumber = 20;
    ask(2, kFirstSlotRow);
    // Started whether or not the sheet ever answers, so a missing download cannot hold the player
    // on this screen.
    startRoutine(NextGo(7.0f));
}

void GDriver::onFrame() {
    if (sheets && sheets->ERROR_BOOL && AD_OB) AD_OB->setActive(false);
    auto* input = engine().findSystem<platform::Input>();
    // The pad's B is its back key, as on every other screen.
    if (input && (input->backPressed() || input->gamepadButtonDown(platform::GamepadButton::East))) ToX();
}

void GDriver::ask(int column, int row) {
    if (!sheets) return;
    // The answer arrives frames later, when this component may be gone; the reference is tested
    // before use.
    platform::Ref<GDriver> self(this);
    sheets->GetCell(sheetAddress(), column, row, [self](const std::string& url, int c, int r, const std::string& v) {
        if (self) self->OnCheck(url, c, r, v);
    });
}

// Slot cells first (the last of them chooses the promotion), then the event table.
void GDriver::askRemainingCells() {
    // Starts one row down, as onStart already asked for the first slot row.
    for (int row = kFirstSlotRow + 1; row <= kLastSlotRow; ++row) ask(2, row);
    // Column 5 comes last, so its final row closes the slot table with names and picture addresses
    // already in.
    for (int column = 3; column <= 5; ++column)
        for (int row = kFirstSlotRow; row <= kLastSlotRow; ++row) ask(column, row);
    // Row by row, which makes column 6 of row 108 the final lookup.
    for (int row = kFirstEventRow; row <= kLastEventRow; ++row)
        for (int column = 2; column <= 6; ++column) ask(column, row);
}

void GDriver::OnCheck(const std::string& url, int column, int row, const std::string& value) {
    // These bounds keep the array indices valid; row 8, between the tables, is ignored.
    if (row >= kFirstSlotRow && row <= kLastSlotRow) slotCell(column, row, value);
    else if (row >= kFirstEventRow && row <= kLastEventRow) eventCell(column, row, value);
}

void GDriver::slotCell(int column, int row, const std::string& value) {
    int slot = row - kFirstSlotRow;
    switch (column) {
        case 2:
            APP_ID[slot] = value;
            if (row == kFirstSlotRow) askRemainingCells();  // the text is kept now
            break;
        case 3: URL_IMG_P[slot] = value; break;
        case 4: URL_IMG_L[slot] = value; break;
        case 5:
            URL_STORE[slot] = value;
            if (row == kLastSlotRow) SelectAds();  // every slot cell was asked before this one
            break;
        default: break;
    }
}

void GDriver::eventCell(int column, int row, const std::string& value) {
    EventClass& e = EVENT[row - kFirstEventRow];
    switch (column) {
        case 2: e.APP_ID_ = value; break;
        case 3: e.EVENT1 = value; break;
        case 4: e.EVENT2 = value; break;
        case 5: e.EVENT3 = value; break;
        case 6:
            e.ACTIVE = value;
            if (row == kLastEventRow) CheckEvent();  // the last cell asked
            break;
        default: break;
    }
}

void GDriver::SelectAds() {
    randnum = engine().random().range(0, kSlots);
    // One draw plus at most 20 redraws, so a sheet listing only this app cannot loop forever.
    while (APP_ID[randnum] == APPID && MoveNumber >= 1) {
        --MoveNumber;
        randnum = engine().random().range(0, kSlots);
    }
    if (APP_ID[randnum] == APPID) {
        log("ERROR NOT HAVE ADS");
        startRoutine(NextGo(2.5f));
        return;
    }
    log("SHOW ADS");
    startRoutine(LoadTexture(Portrait ? URL_IMG_P[randnum] : URL_IMG_L[randnum]));
}

// The address is taken by value because the routine outlives the caller's string while it waits.
platform::Routine GDriver::LoadTexture(std::string value) {
    std::shared_ptr<platform::Texture> picture;
    if (auto* http = engine().findSystem<platform::Http>()) {
        auto fetch = http->getImage(value);
        co_await platform::waitFor(fetch);
        picture = fetch->image();
    } else {
        co_await platform::nextFrame();
    }
    // A failed download leaves the widget blank rather than showing a stale picture.
    if (auto* renderer = engine().findSystem<platform::Renderer>()) renderer->registerTexture(kPictureName, picture);
    if (Img_Texture) Img_Texture->setTexture(picture ? kPictureName : "");
    log("SHOW ADS_IMG");
}

platform::Routine GDriver::NextGo(float NextTime) {
    co_await platform::waitSeconds(NextTime);
    startRoutine(NextSceneGo());
}

platform::Routine GDriver::NextSceneGo() {
    // Runs before the wait, so the values are stored even when the last event cell has not come.
    CheckEvent();
    co_await platform::waitSeconds(1.0);
    engine().loadScene(NextScene);
}

void GDriver::CheckEvent() {
    // There is no early exit: if several rows carry this id, the last one wins.
    const EventClass* mine = nullptr;
    for (const EventClass& e : EVENT)
        if (e.APP_ID_ == APPID) mine = &e;
    platform::PreferenceStore& prefs = engine().prefs();
    // Resets all four keys, so values from an earlier run do not linger.
    if (!mine) {
        log("EVENT ERROR 1,2,3 : 0,0,0");
        prefs.setInt("EVENT1", 0);
        prefs.setInt("EVENT2", 0);
        prefs.setInt("EVENT3", 0);
        prefs.setString("NOTICE1", "");
        log("Internet Error");
        return;
    }
    // All three are parsed before anything is stored; one bad value, such as the default "NULL",
    // leaves every key unchanged.
    std::optional<int> e1 = eventNumber(mine->EVENT1), e2 = eventNumber(mine->EVENT2), e3 = eventNumber(mine->EVENT3);
    if (!e1 || !e2 || !e3) {
        log("EVENT values are not one character and a number: " + mine->EVENT1 + " " + mine->EVENT2 + " " + mine->EVENT3);
        return;
    }
    prefs.setInt("EVENT1", *e1);
    prefs.setInt("EVENT2", *e2);
    prefs.setInt("EVENT3", *e3);
    prefs.setString("NOTICE1", mine->ACTIVE);
    log("EVENT 1,2,3 : " + std::to_string(*e1) + "/" + std::to_string(*e2) + "/" + std::to_string(*e3));
    // Only this exact spelling quits; the keys are already written by then.
    if (mine->ACTIVE == "FALSE") {
        log("end game");
        engine().requestQuit();
    }
}

void GDriver::ToX() {
    if (AD_OB) AD_OB->setActive(false);
    startRoutine(NextSceneGo());
}

void GDriver::OpenURL_() {
    // Uses the index the picture was chosen by, so page and picture belong to the same slot.
    if (auto* browser = engine().findSystem<platform::Browser>()) browser->open(URL_STORE[randnum]);
}
