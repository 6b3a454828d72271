/*
 * Answers cell lookups from one kept sheet text, downloading it when the address differs from the
 * kept one. GetCell starts GetSheet as a routine, which waits, cuts the cell out and calls back. A
 * failed download or a missing cell ends the lookup without a callback.
 */
#include "game/remote/go_sheets.h"

#include "game/remote/sheet_cell.h"
#include "platform/net/net.h"

platform::Routine GoSheets::GetSheet(std::string url, int column, int row, Callback callback) {
    if (cachedURL != url) {
        log("Downloading Sheet with URL: " + url);
        std::string text;
        auto* http = engine().findSystem<platform::Http>();
        if (http) {
            auto fetch = http->getText(url);
            co_await platform::waitFor(fetch);
            text = fetch->text();
        } else {
            log("sheet download: this run has no network");
            co_await platform::nextFrame();
        }
        // Only a download that brought text replaces the kept one.
        if (text.empty()) {
            ERROR_BOOL = true;
        } else {
            ERROR_BOOL = false;
            cachedURL = url;
            cachedSheet = std::move(text);
        }
    } else {
        // This wait keeps the callback from running inside the caller's GetCell.
        co_await platform::nextFrame();
    }
    if (ERROR_BOOL) {
        log("NO INTERNET");
        co_return;
    }
    std::optional<std::string_view> cell = sheetCell(cachedSheet, row, column);
    if (!cell || !callback) co_return;
    // The cell is a view into cachedSheet, so the callback gets its own copy.
    callback(url, column, row, std::string(*cell));
}

void GoSheets::GetCell(std::string url, int column, int row, Callback callback) {
    startRoutine(GetSheet(std::move(url), column, row, std::move(callback)));
}

void GoSheets::ClearCache() {
    cachedURL.clear();
    cachedSheet.clear();
}
