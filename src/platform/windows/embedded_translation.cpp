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

// The catalogue is part of the program: there is nothing to find or bind, and no setting of the
// user's is replaced.
void setUpTranslations() {}

namespace {

// text from catalogue when the program speaks language, else text itself.
const char* lookedUp(const char* text, TextLanguage language, const MessageCatalogue& catalogue) {
    if (*text == '\0' || textLanguage() != language)
        return text;
    const char* translation = catalogue.find(text);
    return translation ? translation : text;
}

} // namespace

void setUpCliTranslations() {
    setPlainLocaleLanguage(TextLanguage::English);
}

const char* cliText(const char* text) {
    static const MessageCatalogue catalogue({ CATALOGUE_JA, CATALOGUE_JA_SIZE });
    return lookedUp(text, TextLanguage::Japanese, catalogue);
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
