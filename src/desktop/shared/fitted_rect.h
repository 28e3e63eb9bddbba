#pragma once

// Where the viewer puts a picture in its half, the same for every toolkit that draws it.

#include "desktop/shared/pixel_rect.h"

#include <optional>

namespace varnock {

// Where a picture of the given size lands in target: shrunk to fit with its aspect kept, never
// enlarged, centred. None when the picture has no pixels or the target no room.
std::optional<PixelRect> fittedRect(int bitmapWidth, int bitmapHeight, const PixelRect& target);

} // namespace varnock
