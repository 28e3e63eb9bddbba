#include "texts/message_catalogue.h"
#include "texts/text_language.h"
#include "texts/translation.h"

#include <cstddef>

// Made by the build from translations/en.po.
extern const unsigned char ENGLISH_CATALOGUE[];
extern const std::size_t ENGLISH_CATALOGUE_SIZE;

namespace varnock {

// The catalogue is part of the program: there is nothing to find or bind, and no setting of the
// user's is replaced.
void setUpTranslations() {}

// No Japanese catalogue of varnock-cli's texts is compiled in yet: they stay English.
void setUpCliTranslations() {
    setPlainLocaleLanguage(TextLanguage::English);
}

const char* cliText(const char* text) {
    return text;
}

const UserLanguage& userLanguage() {
    static const UserLanguage own;
    return own;
}

const char* translated(const char* text) {
    if (*text == '\0' || textLanguage() != TextLanguage::English)
        return text;
    static const MessageCatalogue catalogue({ ENGLISH_CATALOGUE, ENGLISH_CATALOGUE_SIZE });
    const char* translation = catalogue.find(text);
    return translation ? translation : text;
}

} // namespace varnock
