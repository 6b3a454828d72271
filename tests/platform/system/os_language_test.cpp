/*
 * Checks the path from locale settings to a language name in two parts. A table feeds locale
 * strings straight to the parser. A fixture then sets the three environment variables to see which
 * one is consulted. The environment belongs to the whole process, so the fixture saves it before
 * each test and restores it afterwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/system/system.h"

namespace {

TEST(LanguageName, FromLocale) {
    // Bare zh stays "Chinese"; a region or script narrows it. Codeset (.UTF-8) and modifier
    // (@euro) are ignored, _ and - both separate, and case does not matter. The code must match
    // whole: "english" is not taken for "en".
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "English"},
        {"en", "English"},
        {"ko_KR", "Korean"},
        {"ko_KR.eucKR", "Korean"},
        {"ja_JP.UTF-8", "Japanese"},
        {"zh", "Chinese"},
        {"zh.UTF-8", "Chinese"},
        {"zh_CN", "ChineseSimplified"},
        {"zh_CN.GB2312", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh-Hans", "ChineseSimplified"},
        {"zh_TW.Big5", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh_MO", "ChineseTraditional"},
        {"zh-Hant", "ChineseTraditional"},
        {"zh-Hant-CN", "ChineseTraditional"},  // the script outranks the region
        {"ZH_tw", "ChineseTraditional"},
        {"th_TH", "Thai"},
        {"id_ID", "Indonesian"},
        {"in_ID", "Indonesian"},
        {"ru_RU.KOI8-R", "Russian"},
        {"vi_VN", "Vietnamese"},
        {"pt-BR", "Portuguese"},
        {"de_DE@euro", "German"},
        {"sr@latin", "SerboCroatian"},
        {"nb_NO", "Norwegian"},
        {"fr_CA.UTF-8", "French"},
        {"C", "Unknown"},
        {"C.UTF-8", "Unknown"},
        {"POSIX", "Unknown"},
        {"", "Unknown"},
        {"_US", "Unknown"},
        {"xx_YY", "Unknown"},
        {"english", "Unknown"},
    };
    for (const auto& [locale, name] : cases)
        EXPECT_EQ(platform::languageNameFromLocale(locale), name) << '"' << locale << '"';
}

// Sets the locale variables for one test and puts back what was there.
class LocaleEnvironment : public ::testing::Test {
protected:
    // Listed in order of precedence; saved_ uses the same indexes.
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    LocaleEnvironment() {
        for (size_t i = 0; i < 3; ++i) {
            const char* value = getenv(kVariables[i]);
            // Copied into a string, because the pointer from getenv may go stale once setenv
            // changes the variable. Unset is kept apart from empty.
            saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    ~LocaleEnvironment() override {
        for (size_t i = 0; i < 3; ++i)
            put(kVariables[i], saved_[i]);
    }
    // An empty optional removes the variable, while an empty string sets it to nothing; the tests
    // need both. The 1 lets setenv overwrite an existing value.
    static void put(const char* variable, const std::optional<std::string>& value) {
        value ? setenv(variable, value->c_str(), 1) : unsetenv(variable);
    }
    // Sets or clears all three variables, so nothing from the tester's own shell can influence the
    // answer.
    static std::string nameWith(std::optional<std::string> all, std::optional<std::string> messages,
                                std::optional<std::string> lang) {
        put("LC_ALL", all);
        put("LC_MESSAGES", messages);
        put("LANG", lang);
        return platform::osLanguageName();
    }

private:
    std::optional<std::string> saved_[3];
};

// An empty variable is passed over just like an unset one, but a set LC_ALL wins even when it
// names no language.
TEST_F(LocaleEnvironment, FirstNonEmptyOfLcAllLcMessagesLang) {
    EXPECT_EQ(nameWith("ko_KR.UTF-8", "ja_JP", "en_US"), "Korean");
    EXPECT_EQ(nameWith("", "ja_JP", "en_US"), "Japanese");
    EXPECT_EQ(nameWith(std::nullopt, "", "th_TH.UTF-8"), "Thai");
    EXPECT_EQ(nameWith(std::nullopt, std::nullopt, "zh_CN.UTF-8"), "ChineseSimplified");
    EXPECT_EQ(nameWith("", "", ""), "Unknown");
    EXPECT_EQ(nameWith(std::nullopt, std::nullopt, std::nullopt), "Unknown");
    EXPECT_EQ(nameWith("C", "ko_KR", "ko_KR"), "Unknown");  // LC_ALL=C means no language at all
}

}  // namespace
