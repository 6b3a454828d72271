// game/remote — the remote sheet and the promotion screen.
// Owns: GoSheets (one sheet's text downloaded once and its cell lookups), the pure cell lookup
// sheetCell, and GDriver (the promotion screen, the event values, the remote switch).
// Uses: platform/core (components, waiting routines), platform/net (downloads, the browser),
// platform/prefs (the four event keys), platform/ui and platform/render (the picture),
// platform/input (the back key closes the screen).
// Never touches: the player record, any preference but "EVENT1", "EVENT2", "EVENT3" and
// "NOTICE1", nor the device's files: nothing of the sheet is kept after the screen.
#pragma once
#include "game/remote/g_driver.h"
#include "game/remote/go_sheets.h"
#include "game/remote/sheet_cell.h"
