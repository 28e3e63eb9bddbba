#include "desktop/shared/beside_window.h"

#include <algorithm>
#include <array>
#include <limits>

namespace varnock {

namespace {

PixelRect placed(PixelPoint place, int width, int height) {
    return PixelRect { place.x, place.y, place.x + width, place.y + height };
}

bool liesWithin(const PixelRect& rect, const PixelRect& screen) {
    return !rect.isEmpty() && rect.left >= screen.left && rect.top >= screen.top &&
           rect.right <= screen.right && rect.bottom <= screen.bottom;
}

// rect moved as little as it takes to lie on screen, its top left first where it is too large.
PixelRect ontoScreen(const PixelRect& rect, const PixelRect& screen) {
    const int left = std::max(screen.left, std::min(rect.left, screen.right - rect.width()));
    const int top = std::max(screen.top, std::min(rect.top, screen.bottom - rect.height()));
    return placed({ left, top }, rect.width(), rect.height());
}

long long coveredArea(const PixelRect& rect, const PixelRect& owner) {
    const PixelRect covered { std::max(rect.left, owner.left), std::max(rect.top, owner.top),
                              std::min(rect.right, owner.right),
                              std::min(rect.bottom, owner.bottom) };
    return covered.isEmpty() ? 0 : static_cast<long long>(covered.width()) * covered.height();
}

} // namespace

PixelPoint besideWindow(const PixelRect& owner, int width, int height, const PixelRect& screen) {
    const std::array<PixelPoint, 4> places { {
        { owner.right, owner.top },
        { owner.left, owner.bottom },
        { owner.left - width, owner.top },
        { owner.left, owner.top - height },
    } };
    for (const PixelPoint& place : places) {
        if (liesWithin(placed(place, width, height), screen))
            return place;
    }
    PixelPoint best = places.front();
    long long least = std::numeric_limits<long long>::max();
    for (const PixelPoint& place : places) {
        const PixelRect moved = ontoScreen(placed(place, width, height), screen);
        if (coveredArea(moved, owner) < least) {
            least = coveredArea(moved, owner);
            best = { moved.left, moved.top };
        }
    }
    return best;
}

} // namespace varnock
