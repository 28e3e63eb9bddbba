/*
 * Connects gettext to the English catalogue and looks texts up in it. Until setUpTranslations has
 * bound a catalogue, translated hands back its argument, so the source texts serve as both lookup
 * keys and fallback.
 */
#include "texts/translation.h"

#include "texts/program_folder.h"
#include "texts/text_language.h"

#include <clocale>
#include <cstdlib>
#include <libintl.h>
#include <string_view>

namespace varnock {

namespace {

constexpr const char* TEXT_DOMAIN = "varnock";
constexpr const char* CATALOGUE_LANGUAGE = "en";
// Always there on Debian, and not "C": under C and POSIX gettext reads no catalogue.
constexpr const char* FALLBACK_MESSAGES_LOCALE = "C.UTF-8";

bool catalogueBound = false;
UserLanguage savedUserLanguage;

bool readsNoCatalogue(const char* locale) {
    return !locale || std::string_view(locale) == "C" || std::string_view(locale) == "POSIX";
}

} // namespace

void setUpTranslations() {
    if (catalogueBound || textLanguage() != TextLanguage::English)
        return;
    const std::string folder = translationsFolder();
    if (folder.empty())
        return;
    bindtextdomain(TEXT_DOMAIN, folder.c_str());
    bind_textdomain_codeset(TEXT_DOMAIN, "UTF-8");
    const char* own = std::getenv("LANGUAGE");
    // Copied before setenv below, which may invalidate the pointer from getenv.
    savedUserLanguage = UserLanguage { true, own != nullptr, own ? own : "" };
    setenv("LANGUAGE", CATALOGUE_LANGUAGE, 1);
    // setlocale returns null when the environment names a locale that is not installed; that case
    // takes the fallback too.
    if (readsNoCatalogue(std::setlocale(LC_MESSAGES, "")))
        std::setlocale(LC_MESSAGES, FALLBACK_MESSAGES_LOCALE);
    catalogueBound = true;
}

const UserLanguage& userLanguage() {
    return savedUserLanguage;
}

const char* translated(const char* text) {
    // For an empty msgid gettext would return the catalogue's header entry.
    if (!catalogueBound || *text == '\0')
        return text;
    return dgettext(TEXT_DOMAIN, text);
}

} // namespace varnock
