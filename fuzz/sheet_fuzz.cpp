// The remote sheet's cell lookup, as GoSheets answers it from a downloaded text. The input is
// the row and the column asked (two little-endian 16-bit signed numbers, so zero, negative
// and far-off numbers come up) followed by the sheet's text. A cell, when there is one, lies
// inside its row; column 1 of a row that exists is always there; and a row without the
// lookup's quirks (a first cell of two characters or more, no empty cell after it) is read
// exactly as splitting at tabs reads it.
#include <optional>
#include <string_view>
#include <vector>

#include "fuzz/fuzz.h"
#include "game/remote/sheet_cell.h"

namespace {

int number16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }

std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t begin = 0;;) {
        std::size_t at = text.find(separator, begin);
        parts.push_back(text.substr(begin, at == std::string_view::npos ? std::string_view::npos : at - begin));
        if (at == std::string_view::npos) return parts;
        begin = at + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const int row = number16(data), column = number16(data + 2);
    const std::string_view sheet(reinterpret_cast<const char*>(data + 4), size - 4);
    const std::optional<std::string_view> cell = sheetCell(sheet, row, column);

    const std::vector<std::string_view> rows = splitAt(sheet, '\n');
    if (row < 1 || column < 1 || row > static_cast<int>(rows.size())) {
        FUZZ_CHECK(!cell);
        return 0;
    }
    const std::string_view line = rows[static_cast<std::size_t>(row) - 1];
    if (cell) {
        FUZZ_CHECK(cell->data() >= line.data() && cell->data() + cell->size() <= line.data() + line.size());
        FUZZ_CHECK(cell->find('\n') == std::string_view::npos);
    }
    if (column == 1) FUZZ_CHECK(cell && cell->data() == line.data());

    const std::vector<std::string_view> cells = splitAt(line, '\t');
    bool plain = cells[0].size() >= 2;
    for (std::size_t i = 1; i < cells.size(); ++i) plain = plain && !cells[i].empty();
    if (!plain) return 0;
    if (column <= static_cast<int>(cells.size())) FUZZ_CHECK(cell && *cell == cells[static_cast<std::size_t>(column) - 1]);
    else FUZZ_CHECK(!cell);
    return 0;
}
