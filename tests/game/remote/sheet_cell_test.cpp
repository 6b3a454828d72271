// The cell lookup's reading rules, quirks included, on texts made for each case.
#include <gtest/gtest.h>

#include "game/remote/sheet_cell.h"

namespace {

// Row and column count from 1, with the row first, the opposite order to GoSheets::GetCell.
struct CellCase {
    const char* what;
    std::string sheet;
    int row, column;
    // No value means there is no such cell, while an empty string means the cell exists and holds
    // nothing. The cases for "ab\t" differ on this: column 2 is there but empty.
    std::optional<std::string> cell;
};

TEST(SheetCell, ReadsCellsTheWayThePublishedSheetIsRead) {
    const std::vector<CellCase> cases = {
        {"first cell", "id\tapp\tx", 1, 1, "id"},
        {"middle cell", "id\tapp\tx", 1, 2, "app"},
        {"last cell without a line end", "id\tapp\tx", 1, 3, "x"},
        {"a one-character first cell runs into the next", "a\tbb\tc", 1, 1, "a\tbb"},
        {"and shifts the cells after it", "a\tbb\tc", 1, 2, "c"},
        {"a carriage return stays in the last cell", "id\tapp\tFALSE\r\nnext\trow", 1, 3, "FALSE\r"},
        {"second row", "id\tapp\r\nr2\tb2\n", 2, 2, "b2"},
        {"an empty line is a row", "r1\ta\n\nr3\tc", 3, 2, "c"},
        {"a cell after a trailing tab is empty", "ab\t", 1, 2, ""},
        {"column beyond the row's last cell", "id\tapp\tx", 1, 4, std::nullopt},
        {"far beyond it", "id\tapp\tx", 1, 1000000, std::nullopt},
        {"row beyond the last row", "id\tapp\nr2\tb", 3, 1, std::nullopt},
        {"the row after a final line feed is empty", "id\tapp\n", 2, 1, ""},
        {"row 0", "id\tapp", 0, 1, std::nullopt},
        {"column 0", "id\tapp", 1, 0, std::nullopt},
        {"an empty text has one empty row", "", 1, 1, ""},
    };
    for (const CellCase& c : cases) {
        // The result is a view into c.sheet, not a copy, so the text must outlive it; here the
        // case list does.
        std::optional<std::string_view> got = sheetCell(c.sheet, c.row, c.column);
        // Fatal on a mismatch, so the comparison below reads both values only when both are
        // present.
        ASSERT_EQ(got.has_value(), c.cell.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(std::string(*got), *c.cell) << c.what;
        }
    }
}

}  // namespace
