#include "gui_test_support.h"

#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

namespace varnock::testing {

std::optional<SeenMessage> answerMessageBox(const std::function<void()>& action) {
    std::optional<SeenMessage> seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        seen = SeenMessage { box->windowTitle(), box->text(), box->width(),
                             !box->iconPixmap().isNull() };
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

void clickButton(QWidget* button) {
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    const QPoint where = radio ? QPoint(8, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, where);
}

} // namespace varnock::testing
