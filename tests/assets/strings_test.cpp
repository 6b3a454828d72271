// The string tables: one per language the Options panel offers, each with every text the
// English one has (English shows in place of a missing one, so a gap would not otherwise be
// seen), the same places ("{0}") as the English, no id the English lacks, and every text id
// that scene data names has an English text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/ui/ui.h"

namespace fs = std::filesystem;
using platform::StringTable;

namespace {

const fs::path kStrings = fs::path(SCOPEHUNT_ASSET_DIR) / "strings";
// The eight named languages; index 8, any other language, plays in English.
const char* const kLanguages[] = {"ko", "ja", "zh-cn", "th", "id", "ru", "vi"};

StringTable table(const std::string& tag) {
    auto t = StringTable::load(kStrings / (tag + ".json"));
    EXPECT_TRUE(t.ok()) << t.error();
    return t.ok() ? std::move(*t) : StringTable{};
}

std::set<std::string> placesIn(const std::string& text) {
    std::set<std::string> places;
    static const std::regex place(R"(\{\d\})");
    for (std::sregex_iterator it(text.begin(), text.end(), place), end; it != end; ++it) places.insert(it->str());
    return places;
}

}  // namespace

TEST(StringTables, EveryLanguageHasEveryTextWithTheSamePlaces) {
    StringTable english = table("en");
    ASSERT_FALSE(english.ids().empty());
    for (const char* tag : kLanguages) {
        SCOPED_TRACE(tag);
        StringTable t = table(tag);
        std::string missing, extra, places;
        for (const std::string& id : english.ids()) {
            const std::string* text = t.find(id);
            if (!text) missing += " " + id;
            else if (placesIn(*text) != placesIn(*english.find(id))) places += " " + id;
            else if (text->empty()) missing += " " + id + "(empty)";
        }
        for (const std::string& id : t.ids())
            if (!english.find(id)) extra += " " + id;
        EXPECT_EQ(missing, "") << "missing in " << tag;
        EXPECT_EQ(extra, "") << "not in the English table";
        EXPECT_EQ(places, "") << "places differ from the English";
    }
}

TEST(StringTables, EveryTextIdOfTheSceneDataHasAnEnglishText) {
    StringTable english = table("en");
    static const std::regex textId(R"re("textId":\s*"([^"]+)")re");
    int named = 0;
    for (const auto& entry : fs::recursive_directory_iterator(SCOPEHUNT_ASSET_DIR)) {
        if (entry.path().extension() != ".json" || entry.path().parent_path() == kStrings) continue;
        std::ifstream in(entry.path());
        std::stringstream s;
        s << in.rdbuf();
        const std::string text = s.str();
        for (std::sregex_iterator it(text.begin(), text.end(), textId), end; it != end; ++it, ++named)
            EXPECT_NE(english.find((*it)[1].str()), nullptr) << (*it)[1] << " in " << entry.path();
    }
    EXPECT_GT(named, 50);
}

TEST(StringTables, PlacesAreFilledInAndABadTableSaysWhy) {
    EXPECT_EQ(platform::fillIn("{1} of {0}, {2} {x}", {"10", "3"}), "3 of 10, {2} {x}");
    EXPECT_EQ(platform::fillIn("{0}", {}), "{0}");
    auto bad = StringTable::load(kStrings / "nonexistent.json");
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("nonexistent.json"), std::string::npos);
}
