// The cell lookup of a sheet exported as tab-separated text, with the reading rules the
// published promotion sheet has always been read by: rows end at line feeds only (a carriage
// return stays in the row's last cell), cells end at tabs, and every cell is taken to be at
// least one character long (the tab search starts one character past the cell's start).
#pragma once
#include <optional>
#include <string_view>

// The text of cell (`row`, `column`), both counted from 1; nothing when the row is not in the
// text or the column lies beyond the row's last cell. Pure: depends on its arguments only.
std::optional<std::string_view> sheetCell(std::string_view sheet, int row, int column);
