#pragma once

class QCoreApplication;

namespace varnock {

// Installs the program's texts and the toolkit's (the folder browser, the buttons of message
// boxes) in the language textLanguage() chose. The program's own texts are Japanese, so for
// Japanese only the toolkit's are loaded. The engine's texts follow: it calls setUpTranslations,
// which does nothing when main already did. The application owns the translators.
void installProgramTranslations(QCoreApplication& application);

} // namespace varnock
