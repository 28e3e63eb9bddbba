#pragma once

class QCoreApplication;

namespace varnock {

// Installs the toolkit's texts (the folder browser, the buttons of message boxes) in the language
// textLanguage() chose. The program's own texts, the windows' as the engine's, follow: it calls
// setUpTranslations, which does nothing when main already did. The application owns the
// translators.
void installProgramTranslations(QCoreApplication& application);

} // namespace varnock
