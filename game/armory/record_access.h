// What the armory's screens share: the live record reached afresh at each use (a load
// replaces it), reads that treat a short stored array as "not owned, level 0", and the
// screens' one-shot sounds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/save/game_data.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"

namespace armory {

// The live record of the data manager of `engine`.
GameData& record(platform::Engine& engine);
// Stores the whole live record now.
void save(platform::Engine& engine);
// Writes the gold ledger's line for a change of the live record's gold from `before` (DataManager::noteGold).
void noteGold(platform::Engine& engine, std::int32_t before, const std::string& cause);
// Entry i of a stored array, or false / 0 where the array does not reach.
bool at(const std::vector<bool>& flags, int i);
std::int32_t at(const std::vector<std::int32_t>& values, int i);
// Whether i indexes the array (a stored record may carry shorter arrays than ours).
template <class T>
bool reaches(const std::vector<T>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()); }
// Plays `clip` once through the screen's own audio source.
void play(platform::Component& screen, const platform::AudioClipRef& clip);

}  // namespace armory
