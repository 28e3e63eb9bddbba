#include "texts/text_language.h"

#include <gtest/gtest.h>

namespace varnock {
namespace {

struct LanguageCase {
    LocaleVariables variables; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    TextLanguage expected;
};

class ChooseTextLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ChooseTextLanguage, FollowsTheLocaleAsGettextDoes) {
    EXPECT_EQ(chooseTextLanguage(GetParam().variables), GetParam().expected);
}

constexpr TextLanguage Japanese = TextLanguage::Japanese;
constexpr TextLanguage English = TextLanguage::English;

INSTANTIATE_TEST_SUITE_P(
    Locales, ChooseTextLanguage,
    ::testing::Values(
        // No locale, and the locales a program gets when none is chosen: LANGUAGE is not read.
        LanguageCase { { "", "", "", "" }, Japanese },
        LanguageCase { { "", "", "", "C" }, Japanese },
        LanguageCase { { "", "", "", "POSIX" }, Japanese },
        LanguageCase { { "en", "C.UTF-8", "", "" }, Japanese },
        LanguageCase { { "en", "", "", "C.utf8" }, Japanese },
        // Japanese locales, however spelled.
        LanguageCase { { "", "", "", "ja_JP.UTF-8" }, Japanese },
        LanguageCase { { "", "", "ja_JP.eucJP", "en_US.UTF-8" }, Japanese },
        LanguageCase { { "", "", "", "ja" }, Japanese },
        // Every other language.
        LanguageCase { { "", "", "", "en_US.UTF-8" }, English },
        LanguageCase { { "", "", "", "de_DE.UTF-8" }, English },
        LanguageCase { { "", "", "", "jam_JM" }, English },
        // LC_ALL before LC_MESSAGES before LANG.
        LanguageCase { { "", "fr_FR.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8" }, English },
        LanguageCase { { "", "C", "en_US.UTF-8", "en_US.UTF-8" }, Japanese },
        LanguageCase { { "", "", "C", "en_US.UTF-8" }, Japanese },
        // Under any other locale LANGUAGE's first entry is the user's choice.
        LanguageCase { { "ja:en", "", "", "en_US.UTF-8" }, Japanese },
        LanguageCase { { "de:ja", "", "", "ja_JP.UTF-8" }, English },
        LanguageCase { { ":ja", "", "", "en_US.UTF-8" }, English }));

} // namespace
} // namespace varnock
