#include "desktop/qt/viewer/draw_bitmap_fitted.h"

#include "desktop/qt/widgets/qt_rect.h"

#include <QImage>
#include <QPainter>
#include <bit>
#include <cassert>

namespace varnock {

// QImage::Format_RGB32 holds 0xffRRGGBB words, which are the bytes B, G, R, X only on
// little-endian machines.
static_assert(std::endian::native == std::endian::little, "Bitmap bytes are read as RGB32 words");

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
    painter.drawImage(toQRect(*destination), picture);
    painter.restore();
}

} // namespace varnock
