#include "desktop/qt/widgets/fitted_button.h"

#include "desktop/shared/fitted_font.h"

#include <QAbstractButton>
#include <QFontInfo>

namespace varnock {

void fitButtonFont(QAbstractButton& button) {
    const QFont natural = button.parentWidget() ? button.parentWidget()->font() : button.font();
    const int naturalSize = QFontInfo(natural).pixelSize();
    const auto fontAt = [&](int size) {
        QFont font = natural;
        if (size != naturalSize)
            font.setPixelSize(size);
        return font;
    };
    const int size =
        fittedFontSize(naturalSize, MINIMUM_FITTED_PIXEL_SIZE, button.width(), [&](int candidate) {
            button.setFont(fontAt(candidate));
            return button.sizeHint().width();
        });
    button.setFont(fontAt(size));
}

} // namespace varnock
