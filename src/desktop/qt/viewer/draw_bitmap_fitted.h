#pragma once

#include "desktop/shared/fitted_rect.h"
#include "platform/bitmap.h"
#include "platform/shrink_bitmap.h"

class QPainter;

namespace varnock {

// Draws bitmap, which may be null, smoothly scaled into fittedRect of target for a picture of
// pictureSize: the bitmap may be a smaller copy of the picture it shows, and the picture's own
// size decides where it lands. The caller keeps the bitmap alive and unchanged while this runs.
void drawBitmapFitted(const Bitmap* bitmap, BitmapSize pictureSize, QPainter& painter,
                      const PixelRect& target);

} // namespace varnock
