#pragma once

#include <string>

namespace varnock {

// The language of the program's own texts. Both front ends and the engine ask the same function,
// so the window's texts and the engine's counters never come in two languages.
enum class TextLanguage { Japanese, English };

// The environment that decides the language, as the C library reads it.
struct LocaleVariables {
    std::string language; // LANGUAGE: a colon-separated list of preferred languages
    std::string all;      // LC_ALL
    std::string messages; // LC_MESSAGES
    std::string lang;     // LANG
};

LocaleVariables localeVariablesFromEnvironment();

// Japanese under a Japanese locale; plainLocale under C and POSIX (with or without a codeset) and
// when no locale is set; English under every other locale. As in gettext, LANGUAGE is only read
// when the locale is not C, and its first entry is what the user prefers.
TextLanguage chooseTextLanguage(const LocaleVariables& variables,
                                TextLanguage plainLocale = TextLanguage::Japanese);

// What the program speaks under C, POSIX or no locale: the desktop program its own Japanese, as
// it always has; varnock-cli English, which containers, cron jobs and ssh sessions read. Call
// from main before anything asks textLanguage().
void setPlainLocaleLanguage(TextLanguage language);
TextLanguage plainLocaleLanguage();

// The language of the system's user: on Linux chooseTextLanguage for this process's environment,
// on Windows the user's display language (Japanese for Japanese, English for every other).
TextLanguage systemTextLanguage();

// systemTextLanguage, asked once.
TextLanguage textLanguage();

} // namespace varnock
