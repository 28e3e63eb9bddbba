#pragma once

#include "platform/compiler.h"

#include <string>

namespace varnock {

// The texts of the engine and of varnock-cli are the program's own Japanese ones; under English
// they come from the gettext catalogue of share/varnock/translations.

// Binds the English catalogue of the Japanese texts when textLanguage() is English, else the
// Japanese one of the English texts (help and messages). Call once from main, before any other
// thread starts: it sets the process's LANGUAGE, so that gettext takes that catalogue whatever
// language the locale names, and gives LC_MESSAGES a locale that is not C, under which
// gettext would read no catalogue at all. No other locale category changes, so numbers and
// machine-read output stay as they are.
void setUpTranslations();

// For varnock-cli, instead of setUpTranslations: English under C, POSIX or no locale, and the
// Japanese catalogue of its own English texts when the language is Japanese, so that no line of
// a run comes in the other language.
void setUpCliTranslations();

// The user's own LANGUAGE from before setUpTranslations replaced it, for the programs this one
// starts: they are to speak the user's language, not the one chosen here.
struct UserLanguage {
    bool replaced { false }; // false: LANGUAGE is still the user's own
    bool wasSet { false };
    std::string value;
};
const UserLanguage& userLanguage();

// Marks a text of a table for the catalogue; translated() turns it into the shown text.
constexpr const char* translatable(const char* text) {
    return text;
}

// text in the program's language: text itself, or its translation from the catalogue. The
// catalogue's texts live as long as the program.
const char* translated(const char* text) VARNOCK_FORMAT_ARG(1);

// The texts the programs print on a terminal, varnock-cli's lines and both programs' help, are
// English; under Japanese they come from the gettext catalogue ja of share/varnock/translations.
// cliTranslatable marks one of a table.
const char* cliText(const char* text) VARNOCK_FORMAT_ARG(1);
constexpr const char* cliTranslatable(const char* text) {
    return text;
}

} // namespace varnock
