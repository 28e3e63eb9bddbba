#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace varnock {

// Where a window of frame size goes so that it covers nothing of owner (a frame rectangle): to
// its right, below it, to its left or above it, the first of these that lies on screen (the
// screen's available rectangle). Where none does, the one of them, moved onto the screen, that
// covers the least of owner.
QPoint besideWindow(const QRect& owner, const QSize& size, const QRect& screen);

} // namespace varnock
