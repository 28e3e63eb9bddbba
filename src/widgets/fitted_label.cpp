#include "widgets/fitted_label.h"

#include "widgets/wrapped_tool_tip.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace varnock {

namespace {

// Keeps the text off the sunken frame.
constexpr int TEXT_MARGIN = 2;

// QFont::pixelSize is -1 for a font set in points; QFontInfo then supplies the resolved pixel
// size.
int pixelSizeOf(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

} // namespace

FittedLabel::FittedLabel(FontShrink shrink, QWidget* parent) : QLabel(parent), m_shrink(shrink) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

FittedLabel::Fit FittedLabel::fit() const {
    const int room = textRect().width();
    QFont shown = font();
    if (m_shrink == FontShrink::Allowed) {
        // Goes down one pixel at a time to the first size that fits; a font already at or below
        // the minimum stays unchanged.
        for (int size = pixelSizeOf(shown); size > MINIMUM_FITTED_PIXEL_SIZE &&
                                            QFontMetrics(shown).horizontalAdvance(text()) > room;) {
            shown.setPixelSize(--size);
        }
    }
    const QFontMetrics metrics(shown);
    if (metrics.horizontalAdvance(text()) <= room)
        return Fit { shown, text() };
    return Fit { shown, metrics.elidedText(text(), Qt::ElideMiddle, room) };
}

bool FittedLabel::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QLabel::event(event);
    // Only a text that is not shown whole needs its tooltip.
    if (!isElided()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), wrappedToolTip(text()), this);
    return true;
}

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // QLabel::paintEvent is not called, so the frame must be drawn here.
    drawFrame(&painter);
    const Fit shown = fit();
    painter.setFont(shown.font);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(textRect(), static_cast<int>(alignment()), shown.text);
}

QRect FittedLabel::textRect() const {
    return contentsRect().adjusted(TEXT_MARGIN, 0, -TEXT_MARGIN, 0);
}

} // namespace varnock
