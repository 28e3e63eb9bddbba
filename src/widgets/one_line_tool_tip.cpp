#include "widgets/one_line_tool_tip.h"

namespace varnock {

QString oneLineToolTip(const QString& text) {
    // Rich text, so that a "<" in a name stays text; "pre" keeps the line whole.
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace varnock
