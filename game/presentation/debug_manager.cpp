/*
 * Keeps a fixed list of time-stamped messages and draws it in the GUI pass. GetData fills the list
 * whether or not TestMode is on, so switching it on also shows messages that came earlier.
 */
#include "game/presentation/debug_manager.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "platform/gui/gui.h"

namespace {
// The date and time as the player's locale writes them ("%c"); the classic form when the
// environment names a locale this system does not have.
std::string localDateTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream out;
    try {
        out.imbue(std::locale(""));
    } catch (const std::runtime_error&) {
        out.imbue(std::locale::classic());
    }
    out << std::put_time(&local, "%c");
    return out.str();
}
}  // namespace

void DebugManager::describe(platform::TypeBuilder<DebugManager>& t) {
    t.field("TestMode", &DebugManager::TestMode);
}

void DebugManager::onStart() {
    gameObject().markSurviveSceneChanges();
    instance = platform::Ref<DebugManager>(this);
}

void DebugManager::GetData(std::string Datastring) {
    // Runs from the oldest place down, so a line is moved on before its own place is overwritten:
    // 3 goes to 4 first, dropping the old last line. Place 0 is then free for the new one.
    for (std::size_t i = DebugText.size() - 1; i > 0; --i) DebugText[i] = std::move(DebugText[i - 1]);
    std::string line = "(";
    line.append(localDateTime()).append(") ").append(Datastring);
    DebugText[0] = std::move(line);
}

void DebugManager::onGui() {
    if (!TestMode) return;
    auto* gui = engine().findSystem<platform::GuiOverlay>();
    if (!gui) return;
    // Line i starts at i * 20 pixels, so the third begins at 40.
    for (std::size_t i = 0; i < DebugText.size(); ++i)
        gui->label({0, kLineHeight * static_cast<float>(i), gui->screenSize().x, kLineHeight}, DebugText[i]);
}
