#include "texts/text_language.h"

namespace varnock {

TextLanguage systemTextLanguage() {
    return chooseTextLanguage(localeVariablesFromEnvironment(), plainLocaleLanguage());
}

} // namespace varnock
