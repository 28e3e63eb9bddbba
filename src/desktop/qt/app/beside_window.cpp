#include "desktop/qt/app/beside_window.h"

#include <algorithm>
#include <array>
#include <limits>

namespace varnock {

namespace {

// rect moved as little as it takes to lie on screen, its top left first where it is too large.
QRect ontoScreen(QRect rect, const QRect& screen) {
    rect.moveLeft(
        std::max(screen.left(), std::min(rect.left(), screen.right() + 1 - rect.width())));
    rect.moveTop(std::max(screen.top(), std::min(rect.top(), screen.bottom() + 1 - rect.height())));
    return rect;
}

long long coveredArea(const QRect& rect, const QRect& owner) {
    const QRect covered = rect.intersected(owner);
    return covered.isEmpty() ? 0 : static_cast<long long>(covered.width()) * covered.height();
}

} // namespace

QPoint besideWindow(const QRect& owner, const QSize& size, const QRect& screen) {
    const std::array<QPoint, 4> places {
        QPoint(owner.right() + 1, owner.top()),
        QPoint(owner.left(), owner.bottom() + 1),
        QPoint(owner.left() - size.width(), owner.top()),
        QPoint(owner.left(), owner.top() - size.height()),
    };
    for (const QPoint& place : places) {
        if (screen.contains(QRect(place, size)))
            return place;
    }
    QPoint best = places.front();
    long long least = std::numeric_limits<long long>::max();
    for (const QPoint& place : places) {
        const QRect moved = ontoScreen(QRect(place, size), screen);
        if (coveredArea(moved, owner) < least) {
            least = coveredArea(moved, owner);
            best = moved.topLeft();
        }
    }
    return best;
}

} // namespace varnock
