/*
 * Routes the armory's record access, saves and ledger lines to the engine's DataManager, and
 * bounds-checks reads of the stored arrays.
 */
#include "game/armory/record_access.h"

#include "game/save/data_manager.h"

namespace armory {

GameData& record(platform::Engine& engine) { return Singleton<DataManager>::Instance(engine)->gameData; }

void save(platform::Engine& engine) { Singleton<DataManager>::Instance(engine)->SaveData(); }

void noteGold(platform::Engine& engine, std::int32_t before, const std::string& cause) {
    Singleton<DataManager>::Instance(engine)->noteGold(before, cause);
}

// The bounds test comes first and short-circuits, so a bad index never touches the array.
bool at(const std::vector<bool>& flags, int i) { return reaches(flags, i) && flags[static_cast<std::size_t>(i)]; }

std::int32_t at(const std::vector<std::int32_t>& values, int i) {
    return reaches(values, i) ? values[static_cast<std::size_t>(i)] : 0;
}

void play(platform::Component& screen, const platform::AudioClipRef& clip) {
    // A screen without an AudioSource simply stays silent.
    if (auto* source = screen.getComponent<platform::AudioSource>()) source->playOneShot(clip);
}

}  // namespace armory
