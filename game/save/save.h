// game/save — the player's lasting progress.
// Owns: the player record (GameData), the data manager that makes, loads and saves it, the
// singleton accessor, the encrypted object store (PlayerPrefsPro2), the earlier release's
// typed preference arrays (PlayerPrefsPro) and the one-time migration (FirstRun_Script).
// Uses: platform/core (components, log, device info), platform/prefs, platform/codec,
// platform/gui (the data manager's debug panel).
// Never touches: any screen or hunt rule; writers of the record live in their own folders
// and call DataManager::SaveData after each change (gold through addGold, which saturates),
// then DataManager::noteGold for the gold ledger's line in the log (never in the record).
// Numbers read from the store are brought into the range play can produce (clampToPlayableRange);
// a store that cannot be read is left alone and never written; a failed save is shown to the
// player for a few seconds in the GUI pass and the next change saves the whole record again.
// An earlier release's save is carried over once, as far as it reads, in memory bounded by its
// text: a broken one ends the step too, with one log line naming what was left behind.
#pragma once
#include "game/save/data_manager.h"
#include "game/save/first_run_script.h"
#include "game/save/game_data.h"
#include "game/save/player_prefs_pro.h"
#include "game/save/player_prefs_pro2.h"
#include "game/save/singleton.h"
