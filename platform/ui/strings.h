// The texts of one language by stable id ("menu.start", "hud.ammo", ...), read from a flat
// JSON object of strings: the UI's string tables, one file per language.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/result.h"

namespace platform {

// `pattern` with "{0}", "{1}", ... replaced by the arguments of those places (a place without
// an argument stays as written), so each language orders a sentence its own way.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> args);

class StringTable {
public:
    // Reads `file`; says which file and what is wrong with it.
    static Result<StringTable> load(const std::filesystem::path& file);

    // The text for `id`, or null when this table has none.
    const std::string* find(std::string_view id) const;
    // Every id, in file order.
    const std::vector<std::string>& ids() const { return ids_; }

private:
    std::unordered_map<std::string, std::string> texts_;
    std::vector<std::string> ids_;
};

}  // namespace platform
