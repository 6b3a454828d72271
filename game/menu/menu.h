// game/menu — the screens that navigate, and how their buttons reach the game.
// Owns: the message buttons (Button, UIButtonMessageInt) that turn UI events into named
// messages, the gallery's MessageProbe; the scene flow (Logo_Script, Main_Script with its
// panels, stage_select_script, SurSelect, the timed loading screens — loading, and loading_sur,
// which leads to the survival map the player chose ("SM") — and their bars, SceneTo,
// ToBackBtn, the surviving holders and the empty classes of an earlier menu); the music and its
// per-scene switch (bgm, BGM_SET, MenuTheme), BackGroundManager, FontManager; and the player's
// settings with the options panel (PlayerSettings, OptionsPanel, HandedLayout), among them the
// language the UI follows ("Language", read at every scene load); and SchemeText,
// a label worded for the control scheme the player is using; ClickSound, a widget's click heard; BestKills,
// a survival map's best kill count on its panel; LoadingDots, a ring of dots for a wait.
// Uses: platform/core (components, named messages, scene loading, the build order),
// platform/ui (widgets, highlight, control scheme, the UI language and its texts),
// platform/prefs (the plain keys that carry choices between scenes), platform/audio,
// platform/window (fullscreen), platform/system for the browser, platform/input (the back key),
// platform/render (the menu's skin materials).
// Never touches: widget layout or drawing, the input devices, the player record, nor the
// rules of a hunt.
#pragma once
#include "game/menu/best_kills.h"
#include "game/menu/click_sound.h"
#include "game/menu/loading.h"
#include "game/menu/loading_dots.h"
#include "game/menu/main_script.h"
#include "game/menu/message_button.h"
#include "game/menu/music.h"
#include "game/menu/options.h"
#include "game/menu/scene_flow.h"
#include "game/menu/scheme_text.h"
#include "game/menu/stage_select.h"
