#pragma once

// Where a window of the program first goes beside the main window, the same for every toolkit:
// integer arithmetic on frame rectangles and the screen's work area.

#include "desktop/shared/pixel_rect.h"

namespace varnock {

struct PixelPoint {
    int x { 0 };
    int y { 0 };

    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// Where a window of width × height goes so that it covers nothing of owner (a frame rectangle):
// to its right, below it, to its left or above it, the first of these that lies on screen (the
// screen's available rectangle). Where none does, the one of them, moved onto the screen, that
// covers the least of owner.
PixelPoint besideWindow(const PixelRect& owner, int width, int height, const PixelRect& screen);

} // namespace varnock
