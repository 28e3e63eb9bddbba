#pragma once

#include "desktop/shared/pixel_rect.h"

#include <QRect>

namespace varnock {

inline QRect toQRect(const PixelRect& rect) {
    return QRect(rect.left, rect.top, rect.width(), rect.height());
}

inline PixelRect toPixelRect(const QRect& rect) {
    return PixelRect { rect.left(), rect.top(), rect.left() + rect.width(),
                       rect.top() + rect.height() };
}

} // namespace varnock
