#pragma once

#include <QString>

namespace varnock {

// A tooltip that shows text as it is and on one line: a path is never taken for markup and never
// broken at its separators.
QString oneLineToolTip(const QString& text);

} // namespace varnock
