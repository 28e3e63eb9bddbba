#include "desktop/qt/viewer/draw_bitmap_fitted.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>

namespace varnock {

// QImage::Format_RGB32 holds 0xffRRGGBB words, which are the bytes B, G, R, X only on
// little-endian machines.
static_assert(std::endian::native == std::endian::little, "Bitmap bytes are read as RGB32 words");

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

void drawBitmapFitted(const Bitmap* bitmap, BitmapSize pictureSize, QPainter& painter,
                      const PixelRect& target) {
    if (bitmap == nullptr || !bitmap->pixels) {
        return;
    }
    const std::optional<PixelRect> destination =
        fittedRect(pictureSize.width, pictureSize.height, target);
    if (!destination || destination->isEmpty()) {
        return;
    }
    assert(bitmap->stride % 4 == 0 && "RGB32 rows must be whole 32-bit words");
    // Wraps the pixels without copying them; the image goes before this function returns.
    const QImage picture(bitmap->pixels.get(), bitmap->width, bitmap->height,
                         static_cast<qsizetype>(bitmap->stride), QImage::Format_RGB32);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        QRect(destination->left, destination->top, destination->width(), destination->height()),
        picture);
    painter.restore();
}

} // namespace varnock
