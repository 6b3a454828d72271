/*
 * Loads a language's texts into a map for lookup by id, with a parallel list that keeps file
 * order, and fills numbered places in a pattern.
 */
#include "platform/ui/strings.h"

#include <fstream>
#include <sstream>

#include "platform/codec/codec.h"

namespace platform {

std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    for (std::size_t at = 0; at < pattern.size();) {
        std::size_t close = pattern[at] == '{' ? pattern.find('}', at) : std::string_view::npos;
        std::string_view digits = close == std::string_view::npos ? "" : pattern.substr(at + 1, close - at - 1);
        bool place = digits.size() == 1 && digits[0] >= '0' && digits[0] <= '9';
        // Anything but a single digit between the braces gets args.size(), which fails the range
        // check below.
        auto index = place ? static_cast<std::size_t>(digits[0] - '0') : args.size();
        if (index < args.size()) {
            out += *(args.begin() + index);
            at = close + 1;
        } else {
            // Copies just one character, so scanning resumes inside the brace: with the argument
            // "3", "{{0}" gives "{3".
            out += pattern[at++];
        }
    }
    return out;
}

Result<StringTable> StringTable::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot open the string table " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    auto entries = codec::readStringMap(text.str());
    if (!entries) return fail("the string table " + file.string() + ": " + entries.error());
    StringTable table;
    for (auto& [id, value] : *entries) {
        // A repeated id fails the whole load, so texts_ and ids_ hold the same ids.
        if (!table.texts_.emplace(id, std::move(value)).second)
            return fail("the string table " + file.string() + " has \"" + id + "\" twice");
        table.ids_.push_back(id);
    }
    return table;
}

const std::string* StringTable::find(std::string_view id) const {
    auto it = texts_.find(std::string(id));
    // Points into the table, so it must not outlive it.
    return it == texts_.end() ? nullptr : &it->second;
}

}  // namespace platform
