#pragma once

#include "desktop/shared/pixel_rect.h"

#include <QRect>

namespace varnock {

inline QRect toQRect(const PixelRect& rect) {
    return QRect(rect.left, rect.top, rect.width(), rect.height());
}

} // namespace varnock
