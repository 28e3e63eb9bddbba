#include "desktop/shared/fitted_rect.h"

#include <algorithm>
#include <cstdint>

namespace varnock {

std::optional<PixelRect> fittedRect(int bitmapWidth, int bitmapHeight, const PixelRect& target) {
    if (bitmapWidth <= 0 || bitmapHeight <= 0 || target.isEmpty()) {
        return std::nullopt;
    }
    const int targetWidth = target.width();
    const int targetHeight = target.height();
    int width = bitmapWidth;
    int height = bitmapHeight;
    if (bitmapWidth > targetWidth || bitmapHeight > targetHeight) {
        // The products are taken in 64 bits so that a tall window and a wide picture cannot
        // overflow; each result is bounded by the target and fits an int again.
        width = static_cast<int>(std::min<std::int64_t>(
            targetWidth, std::int64_t { targetHeight } * bitmapWidth / bitmapHeight));
        height = static_cast<int>(std::min<std::int64_t>(
            targetHeight, std::int64_t { targetWidth } * bitmapHeight / bitmapWidth));
    }
    return PixelRect {
        (target.left + target.right - width) / 2,
        (target.top + target.bottom - height) / 2,
        (target.left + target.right + width) / 2,
        (target.top + target.bottom + height) / 2,
    };
}

} // namespace varnock
