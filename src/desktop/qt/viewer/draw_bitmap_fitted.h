#pragma once

#include "desktop/qt/viewer/pixel_rect.h"
#include "platform/bitmap.h"
#include "platform/shrink_bitmap.h"

#include <optional>

class QPainter;

namespace varnock {

// Where a picture of the given size lands in target: shrunk to fit with its aspect kept, never
// enlarged, centred. None when the picture has no pixels or the target no room.
std::optional<PixelRect> fittedRect(int bitmapWidth, int bitmapHeight, const PixelRect& target);

// Draws bitmap, which may be null, smoothly scaled into fittedRect of target for a picture of
// pictureSize: the bitmap may be a smaller copy of the picture it shows, and the picture's own
// size decides where it lands. The caller keeps the bitmap alive and unchanged while this runs.
void drawBitmapFitted(const Bitmap* bitmap, BitmapSize pictureSize, QPainter& painter,
                      const PixelRect& target);

} // namespace varnock
