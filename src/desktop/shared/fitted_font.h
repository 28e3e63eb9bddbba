#pragma once

// How far a caption too wide for its control shrinks: the choice of a font size from the text
// widths a toolkit measures, the same for every toolkit.

namespace varnock {

// The smallest font a shrinking caption uses, in pixels at 96 DPI: below it Japanese glyphs
// cannot be read.
inline constexpr int MINIMUM_FITTED_PIXEL_SIZE = 9;

// The largest font size from naturalSize down to minimumSize at which widthAt(size), the measured
// width of a text, fits room; minimumSize when none does. The size is in the toolkit's unit.
template <typename WidthAt>
int fittedFontSize(int naturalSize, int minimumSize, int room, WidthAt widthAt) {
    int size = naturalSize;
    while (size > minimumSize && widthAt(size) > room)
        --size;
    return size;
}

} // namespace varnock
