#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "platform/system/system.h"

namespace platform {
namespace {

// Language codes and the English names the game's language choice compares against, with the
// retired codes ("in", "iw") that older systems still report.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"be", "Belarusian"},    {"bg", "Bulgarian"},
    {"bs", "SerboCroatian"}, {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"de", "German"},        {"el", "Greek"},         {"en", "English"},       {"es", "Spanish"},
    {"et", "Estonian"},      {"eu", "Basque"},        {"fi", "Finnish"},       {"fo", "Faroese"},
    {"fr", "French"},        {"he", "Hebrew"},        {"hr", "SerboCroatian"}, {"hu", "Hungarian"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"is", "Icelandic"},     {"it", "Italian"},
    {"iw", "Hebrew"},        {"ja", "Japanese"},      {"ko", "Korean"},        {"lt", "Lithuanian"},
    {"lv", "Latvian"},       {"nb", "Norwegian"},     {"nl", "Dutch"},         {"nn", "Norwegian"},
    {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},
    {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
    {"sr", "SerboCroatian"}, {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

struct Locale {
    std::string language;  // lower case, "zh"
    std::string script;    // lower case, "hant", or empty
    std::string region;    // upper case, "TW", or empty
};

std::string withCase(std::string_view s, bool upper) {
    std::string out(s);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        c = static_cast<char>(upper ? std::toupper(byte) : std::tolower(byte));
    }
    return out;
}

// Splits "zh_Hant_TW.UTF-8@modifier" or "pt-BR" into its language, script and region.
Locale parse(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@:"));
    Locale parts;
    for (size_t part = 0; !locale.empty(); ++part) {
        const size_t end = std::min(locale.find_first_of("_-"), locale.size());
        const std::string_view field = locale.substr(0, end);
        locale.remove_prefix(std::min(end + 1, locale.size()));
        if (part == 0)
            parts.language = withCase(field, false);
        else if (field.size() == 4 && parts.script.empty())
            parts.script = withCase(field, false);
        else if (parts.region.empty())
            parts.region = withCase(field, true);
    }
    return parts;
}

// Chinese is told apart by script first, then by the regions that write each script.
std::string chineseName(const Locale& locale) {
    if (locale.script == "hans") return "ChineseSimplified";
    if (locale.script == "hant") return "ChineseTraditional";
    const std::string& r = locale.region;
    if (r == "CN" || r == "SG" || r == "MY") return "ChineseSimplified";
    if (r == "TW" || r == "HK" || r == "MO") return "ChineseTraditional";
    return "Chinese";
}

}  // namespace

std::string languageNameFromLocale(std::string_view locale) {
    const Locale parts = parse(locale);
    if (parts.language == "zh") return chineseName(parts);
    for (const auto& [code, name] : kLanguages)
        if (code == parts.language) return std::string(name);
    return "Unknown";  // also "C" and "POSIX", which name no language
}

std::string osLanguageName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return languageNameFromLocale(value);
    }
    return "Unknown";
}

}  // namespace platform
