/*
 * Cuts one cell out of tab-separated text by finding its row, then walking that row's tabs. The
 * result is a view into the caller's text and is valid only while that text lives unchanged.
 */
#include "game/remote/sheet_cell.h"

namespace {

// Row `row` (from 1) of the text split at line feeds; an empty text is one empty row.
std::optional<std::string_view> sheetRow(std::string_view sheet, int row) {
    std::size_t begin = 0;
    for (int r = 1; r < row; ++r) {
        std::size_t lf = sheet.find('\n', begin);
        if (lf == std::string_view::npos) return std::nullopt;
        begin = lf + 1;
    }
    std::size_t lf = sheet.find('\n', begin);
    return sheet.substr(begin, lf == std::string_view::npos ? std::string_view::npos : lf - begin);
}

}  // namespace

std::optional<std::string_view> sheetCell(std::string_view sheet, int row, int column) {
    if (row < 1 || column < 1) return std::nullopt;
    std::optional<std::string_view> found = sheetRow(sheet, row);
    if (!found) return std::nullopt;
    std::string_view line = *found;
    std::size_t start = 0, end = 0;
    // For "ab\tc" and column 2, the first pass sets end to 2, the second start to 3 and end to 4,
    // giving "c". A row ending in a tab has an empty last cell.
    for (int c = 1; c <= column; ++c) {
        start = end + 1;
        if (c > 1 && start > line.size()) return std::nullopt;  // past the row's last cell
        std::size_t from = end + 2;
        std::size_t tab = from <= line.size() ? line.find('\t', from) : std::string_view::npos;
        end = tab == std::string_view::npos ? line.size() : tab;
    }
    if (column == 1) return line.substr(0, end);
    return line.substr(start, end - start);
}
