// game/armory — the screens where gold is spent or granted: the weapon screen (weapon_script),
// the character screen (char_Script), the gold shop (shop_script) with the buttons that lead
// to it and to the free-gold scene (toshop, toshop_free, tofreegold), the balance label that
// any canvas can carry (gold_label), the screens' sounds (ArmorySounds) and what they say of a
// purchase (PurchasePrompt: the gold a refused one lacks, a question before a dear one). The control a
// mouse, keyboard or gamepad has on is shown by the UI's own focus ring.
// Uses: platform/core (components, scene loading, log), platform/prefs (the chosen weapon and
// skin), platform/ui (labels, sliders, sprites), platform/render (skin materials), platform/audio,
// game/weapon (the catalogue's figures and prices), game/save (the record and its one save).
// Never touches: hunt rules, the ad services (the free-gold scene's button sends ViewVideo to a
// ShowVideoAd in scene data; the gold of a watched video is the ad layer's to grant), the
// store's format. Every change of the record is followed at once by
// DataManager::SaveData, and every change of its gold by the gold ledger's line in the log
// (the item's owned flag and level after it); a refused purchase changes and saves nothing.
#pragma once
#include "game/armory/armory_sounds.h"
#include "game/armory/char_script.h"
#include "game/armory/purchase_prompt.h"
#include "game/armory/shop_script.h"
#include "game/armory/weapon_script.h"
