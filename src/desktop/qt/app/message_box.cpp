#include "desktop/qt/app/message_box.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

namespace varnock {

namespace {

// Room the window manager takes from a title bar beside the caption (its icon and buttons), in
// lines of the caption's font; a box as narrow as its short text would show the caption cut.
constexpr int TITLE_BAR_ALLOWANCE_LINES = 8;
// Side of the icon of a message that shows one.
constexpr int MESSAGE_ICON_SIZE = 48;

int captionWidth(const QString& caption) {
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    return metrics.horizontalAdvance(caption) + TITLE_BAR_ALLOWANCE_LINES * metrics.height();
}

} // namespace

void showMessage(QWidget* owner, const QString& caption, const QString& text, const QIcon& icon) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    if (!icon.isNull())
        box.setIconPixmap(icon.pixmap(MESSAGE_ICON_SIZE));
    // The box sizes itself from its layout, so a wide enough text label makes it wide enough.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setMinimumWidth(captionWidth(caption));
    box.exec();
}

} // namespace varnock
