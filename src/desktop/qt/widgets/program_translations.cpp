#include "desktop/qt/widgets/program_translations.h"

#include "texts/text_language.h"
#include "texts/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace varnock {

namespace {

void install(QCoreApplication& application, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(&application);
    if (translator->load(name, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void installProgramTranslations(QCoreApplication& application) {
    // The engine's texts come in the same language.
    setUpTranslations();
    const bool english = textLanguage() == TextLanguage::English;
    install(application, english ? QStringLiteral("qtbase_en") : QStringLiteral("qtbase_ja"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace varnock
