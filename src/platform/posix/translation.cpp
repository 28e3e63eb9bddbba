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
constexpr const char* CLI_TEXT_DOMAIN = "varnock-cli";
// Always there on Debian, and not "C": under C and POSIX gettext reads no catalogue.
constexpr const char* FALLBACK_MESSAGES_LOCALE = "C.UTF-8";

bool catalogueBound = false;
bool cliCatalogueBound = false;
UserLanguage savedUserLanguage;

bool readsNoCatalogue(const char* locale) {
    return !locale || std::string_view(locale) == "C" || std::string_view(locale) == "POSIX";
}

// Binds domain to the catalogues of share/varnock/translations and has gettext read the one of
// language, whatever language the locale names; false when the program has no catalogues.
bool bindCatalogue(const char* domain, const char* language) {
    const std::string folder = translationsFolder();
    if (folder.empty())
        return false;
    bindtextdomain(domain, folder.c_str());
    bind_textdomain_codeset(domain, "UTF-8");
    if (!savedUserLanguage.replaced) {
        const char* own = std::getenv("LANGUAGE");
        savedUserLanguage = UserLanguage { true, own != nullptr, own ? own : "" };
    }
    setenv("LANGUAGE", language, 1);
    if (readsNoCatalogue(std::setlocale(LC_MESSAGES, "")))
        std::setlocale(LC_MESSAGES, FALLBACK_MESSAGES_LOCALE);
    return true;
}

} // namespace

void setUpTranslations() {
    if (catalogueBound || cliCatalogueBound)
        return;
    if (textLanguage() == TextLanguage::English)
        catalogueBound = bindCatalogue(TEXT_DOMAIN, "en");
    else
        cliCatalogueBound = bindCatalogue(CLI_TEXT_DOMAIN, "ja");
}

void setUpCliTranslations() {
    setPlainLocaleLanguage(TextLanguage::English);
    setUpTranslations();
}

const UserLanguage& userLanguage() {
    return savedUserLanguage;
}

const char* translated(const char* text) {
    if (!catalogueBound || *text == '\0')
        return text;
    return dgettext(TEXT_DOMAIN, text);
}

const char* cliText(const char* text) {
    if (!cliCatalogueBound || *text == '\0')
        return text;
    return dgettext(CLI_TEXT_DOMAIN, text);
}

} // namespace varnock
