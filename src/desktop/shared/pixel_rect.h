#pragma once

// The rectangles of the shared layout arithmetic, in the pixels of the window they lie in.

namespace varnock {

// A rectangle by its edges, right and bottom exclusive. Arithmetic on the edges may leave it
// inverted (right left of left), which counts as empty.
struct PixelRect {
    int left { 0 };
    int top { 0 };
    int right { 0 };
    int bottom { 0 };

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

} // namespace varnock
