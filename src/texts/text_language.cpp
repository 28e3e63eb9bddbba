#include "texts/text_language.h"

#include <cstdlib>
#include <string_view>

namespace varnock {

namespace {

TextLanguage g_plainLocaleLanguage = TextLanguage::Japanese;

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// "C", "POSIX", "C.UTF-8" and the like: the locale a program gets when none is chosen.
bool isPlainLocale(std::string_view locale) {
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    return name.empty() || name == "C" || name == "POSIX";
}

// Accepts ja alone or with a suffix, as in ja_JP.UTF-8; jav fails because no separator stands at
// index 2.
bool isJapanese(std::string_view language) {
    return language.starts_with("ja") &&
           (language.size() == 2 || language.find_first_of("_.@") == 2);
}

} // namespace

LocaleVariables localeVariablesFromEnvironment() {
    return LocaleVariables { environmentValue("LANGUAGE"), environmentValue("LC_ALL"),
                             environmentValue("LC_MESSAGES"), environmentValue("LANG") };
}

void setPlainLocaleLanguage(TextLanguage language) {
    g_plainLocaleLanguage = language;
}

TextLanguage plainLocaleLanguage() {
    return g_plainLocaleLanguage;
}

TextLanguage chooseTextLanguage(const LocaleVariables& variables, TextLanguage plainLocale) {
    std::string_view locale = variables.all;
    if (locale.empty())
        locale = variables.messages;
    if (locale.empty())
        locale = variables.lang;
    if (isPlainLocale(locale))
        return plainLocale;
    const std::string_view preferences = variables.language;
    const std::string_view preferred = preferences.substr(0, preferences.find(':'));
    const std::string_view language = preferred.empty() ? locale : preferred;
    return isJapanese(language) ? TextLanguage::Japanese : TextLanguage::English;
}

TextLanguage textLanguage() {
    static const TextLanguage language = systemTextLanguage();
    return language;
}

} // namespace varnock
