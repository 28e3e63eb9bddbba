#include "desktop/qt/widgets/wrapped_tool_tip.h"

#include <QFontMetrics>
#include <QToolTip>

namespace varnock {

namespace {

bool isSeparator(QChar character) {
    return character == '/' || character == ' ';
}

// The length of the character at index, a surrogate pair taken whole.
qsizetype characterLength(const QString& text, qsizetype index) {
    return text[index].isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
}

} // namespace

QStringList toolTipLines(const QString& text, int maxWidth) {
    const QFontMetrics metrics(QToolTip::font());
    QStringList lines;
    qsizetype start = 0;
    qsizetype end = 0;        // the line so far is text[start, end)
    qsizetype breakAfter = 0; // past the line's last separator, or start where it has none
    while (end < text.size()) {
        const qsizetype next = end + characterLength(text, end);
        if (end > start && metrics.horizontalAdvance(text.mid(start, next - start)) > maxWidth) {
            const qsizetype cut = breakAfter > start ? breakAfter : end;
            lines << text.mid(start, cut - start);
            start = cut;
            breakAfter = start;
            continue;
        }
        if (isSeparator(text[end]))
            breakAfter = next;
        end = next;
    }
    lines << text.mid(start);
    return lines;
}

QString wrappedToolTip(const QString& text) {
    QStringList lines = toolTipLines(text);
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    // Rich text, so that a "<" in a name stays text; "pre" keeps each line as it is.
    return QStringLiteral("<p style='white-space:pre'>%1</p>")
        .arg(lines.join(QStringLiteral("<br>")));
}

} // namespace varnock
