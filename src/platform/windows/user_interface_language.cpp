#include "texts/text_language.h"

#include <windows.h>

namespace varnock {

TextLanguage systemTextLanguage() {
    // The language of menus and dialogs, which the user picks apart from formats and code page.
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? TextLanguage::Japanese
                                                                      : TextLanguage::English;
}

} // namespace varnock
