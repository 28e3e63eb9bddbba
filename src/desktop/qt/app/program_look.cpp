#include "desktop/qt/app/program_look.h"

#include <QApplication>
#include <QFont>

namespace varnock {

namespace {

constexpr const char* BUILT_IN_ICON = ":/io.github.varnock.Varnock.svg";
// The first family installed wins; both draw Latin and Japanese from one design.
constexpr const char* INTERFACE_FONT_FAMILIES[] = { "Noto Sans CJK JP", "IPAexGothic",
                                                    "IPAGothic" };

} // namespace

QIcon programIcon() {
    return QIcon::fromTheme(QString::fromLatin1(PROGRAM_ID),
                            QIcon(QString::fromLatin1(BUILT_IN_ICON)));
}

void applyProgramLook() {
    QFont font = QApplication::font("QMessageBox");
    QStringList families;
    for (const char* family : INTERFACE_FONT_FAMILIES)
        families << QString::fromLatin1(family);
    font.setFamilies(families);
    QApplication::setFont(font);
    QApplication::setWindowIcon(programIcon());
    // Lets the desktop match the windows to their desktop entry.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(PROGRAM_ID));
}

} // namespace varnock
