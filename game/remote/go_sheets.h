// GoSheets: downloads a published sheet's text once, keeps it, and answers single-cell
// lookups as waiting routines: the first lookup of an address waits for its download, later
// ones are answered from the kept text one frame later, in the order they were started.
#pragma once
#include <functional>
#include <string>

#include "platform/core/core.h"

class GoSheets : public platform::Component {
public:
    // Receives (address, column, row as asked, cell text).
    using Callback = std::function<void(const std::string& url, int column, int row, const std::string& value)>;

    bool ERROR_BOOL = false;  // the last download that completed brought no text

    static void describe(platform::TypeBuilder<GoSheets>& t) {}

    // The lookup routine for one cell; the caller starts it (on this component, so it ends with it).
    platform::Routine GetSheet(std::string url, int column, int row, Callback callback);
    // Starts that lookup on this component.
    void GetCell(std::string url, int column, int row, Callback callback);
    // Forgets the kept text, so the next lookup downloads again.
    void ClearCache();

    const std::string& cachedAddress() const { return cachedURL; }
    const std::string& cachedText() const { return cachedSheet; }

private:
    std::string cachedURL;    // address of the kept text; empty until a download succeeds
    std::string cachedSheet;  // the kept text
};
