#pragma once

#include <QString>
#include <QStringList>

namespace varnock {

// The widest line of a tooltip, in pixels; a longer text wraps.
inline constexpr int TOOL_TIP_MAX_WIDTH = 400;

// The lines a tooltip shows text in, none wider than maxWidth in the tooltip font: a line breaks
// after its last separator ('/' or a space) where it has one, and within a name otherwise, so
// that a long path never runs off the screen. Joined, the lines are the text.
QStringList toolTipLines(const QString& text, int maxWidth = TOOL_TIP_MAX_WIDTH);

// A tooltip that shows text as it is, in the lines of toolTipLines: never taken for markup and
// never broken where it fits.
QString wrappedToolTip(const QString& text);

} // namespace varnock
