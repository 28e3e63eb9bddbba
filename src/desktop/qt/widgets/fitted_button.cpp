#include "desktop/qt/widgets/fitted_button.h"

#include "desktop/qt/widgets/fitted_label.h"

#include <QAbstractButton>
#include <QFontInfo>

namespace varnock {

void fitButtonFont(QAbstractButton& button) {
    QFont shown = button.parentWidget() ? button.parentWidget()->font() : button.font();
    button.setFont(shown);
    for (int size = QFontInfo(shown).pixelSize();
         size > MINIMUM_FITTED_PIXEL_SIZE && button.sizeHint().width() > button.width();) {
        shown.setPixelSize(--size);
        button.setFont(shown);
    }
}

} // namespace varnock
