#include "texts/message_catalogue.h"
#include "texts/text_language.h"
#include "texts/translation.h"

#include <cstddef>

// Made by the build from translations/en.po and translations/ja.po.
extern const unsigned char CATALOGUE_EN[];
extern const std::size_t CATALOGUE_EN_SIZE;
extern const unsigned char CATALOGUE_JA[];
extern const std::size_t CATALOGUE_JA_SIZE;

namespace varnock {

namespace {

// As on Linux, only a program that sets the texts up gets varnock-cli's Japanese lines; a caller
// of the libraries that does not keeps the English ones.
bool cliTextsSetUp = false;

// text from catalogue when the program speaks language, else text itself.
const char* lookedUp(const char* text, TextLanguage language, const MessageCatalogue& catalogue) {
    if (*text == '\0' || textLanguage() != language)
        return text;
    const char* translation = catalogue.find(text);
    return translation ? translation : text;
}

} // namespace

// The catalogues are part of the program: there is nothing to find or bind, and no setting of the
// user's is replaced.
void setUpTranslations() {
    cliTextsSetUp = true;
}

void setUpCliTranslations() {
    setPlainLocaleLanguage(TextLanguage::English);
    setUpTranslations();
}

const char* cliText(const char* text) {
    static const MessageCatalogue catalogue({ CATALOGUE_JA, CATALOGUE_JA_SIZE });
    return cliTextsSetUp ? lookedUp(text, TextLanguage::Japanese, catalogue) : text;
}

const UserLanguage& userLanguage() {
    static const UserLanguage own;
    return own;
}

const char* translated(const char* text) {
    static const MessageCatalogue catalogue({ CATALOGUE_EN, CATALOGUE_EN_SIZE });
    return lookedUp(text, TextLanguage::English, catalogue);
}

} // namespace varnock
