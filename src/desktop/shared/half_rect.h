#pragma once

// The viewer's split of its client area into the two pictures of a pair.

#include "desktop/shared/pixel_rect.h"

namespace varnock {

enum class ViewerHalf { Left = 0, Right = 1 };

inline constexpr int VIEWER_HALF_COUNT = 2;

// The part of the viewer's client area that shows one picture of the pair: everything above the
// status bar, split at the middle with a 4-pixel strip between the halves that belongs to neither.
// Painting and the tooltips use the same rectangles.
PixelRect halfRect(const PixelRect& client, int statusBarHeight, ViewerHalf half);

} // namespace varnock
