#include "desktop/shared/half_rect.h"

namespace varnock {

namespace {

constexpr int HALF_GAP = 2; // pixels on each side of the middle

} // namespace

PixelRect halfRect(const PixelRect& client, int statusBarHeight, ViewerHalf half) {
    const int middle = client.right / 2;
    const int bottom = client.bottom - statusBarHeight;
    if (half == ViewerHalf::Left) {
        return PixelRect { client.left, client.top, middle - HALF_GAP, bottom };
    }
    return PixelRect { middle + HALF_GAP, client.top, client.right, bottom };
}

} // namespace varnock
