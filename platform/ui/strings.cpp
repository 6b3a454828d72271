#include "platform/ui/strings.h"

#include <fstream>
#include <sstream>

#include "platform/codec/codec.h"

namespace platform {

Result<StringTable> StringTable::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot open the string table " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    auto entries = codec::readStringMap(text.str());
    if (!entries) return fail("the string table " + file.string() + ": " + entries.error());
    StringTable table;
    for (auto& [id, value] : *entries) {
        if (!table.texts_.emplace(id, std::move(value)).second)
            return fail("the string table " + file.string() + " has \"" + id + "\" twice");
        table.ids_.push_back(id);
    }
    return table;
}

const std::string* StringTable::find(std::string_view id) const {
    auto it = texts_.find(std::string(id));
    return it == texts_.end() ? nullptr : &it->second;
}

}  // namespace platform
