#include "desktop/qt/widgets/fitted_label.h"

#include "desktop/qt/widgets/wrapped_tool_tip.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace varnock {

namespace {

// Keeps the text off the sunken frame.
constexpr int TEXT_MARGIN = 2;

int pixelSizeOf(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

} // namespace

FittedLabel::FittedLabel(FontShrink shrink, QWidget* parent) : QLabel(parent), m_shrink(shrink) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void FittedLabel::setPathText(const QString& text) {
    const qsizetype separator = text.indexOf(QStringLiteral(" /"));
    m_pathStart = separator < 0 ? -1 : separator + 1;
    setText(text);
}

// The text with its head whole and its path shortened to room; empty where the path's file
// name would not show whole.
QString FittedLabel::keptHeadText(const QFontMetrics& metrics, int room) const {
    if (m_pathStart < 0 || m_pathStart >= text().size())
        return {};
    const QString head = text().left(m_pathStart);
    const QString path = text().mid(m_pathStart);
    const QString fileName = path.mid(path.lastIndexOf('/'));
    const int pathRoom = room - metrics.horizontalAdvance(head);
    for (const Qt::TextElideMode mode : { Qt::ElideMiddle, Qt::ElideLeft }) {
        const QString shown = metrics.elidedText(path, mode, pathRoom);
        if (shown.endsWith(fileName))
            return head + shown;
    }
    return {};
}

FittedLabel::Fit FittedLabel::fit() const {
    const int room = textRect().width();
    QFont shown = font();
    if (m_shrink == FontShrink::Allowed) {
        const int naturalSize = pixelSizeOf(shown);
        const auto fontAt = [&](int size) {
            QFont sized = font();
            if (size != naturalSize)
                sized.setPixelSize(size);
            return sized;
        };
        shown = fontAt(fittedFontSize(naturalSize, MINIMUM_FITTED_PIXEL_SIZE, room, [&](int size) {
            return QFontMetrics(fontAt(size)).horizontalAdvance(text());
        }));
    }
    const QFontMetrics metrics(shown);
    if (metrics.horizontalAdvance(text()) <= room)
        return Fit { shown, text() };
    if (const QString kept = keptHeadText(metrics, room); !kept.isEmpty())
        return Fit { shown, kept };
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
