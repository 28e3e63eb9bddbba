/*
 * Spreads a centred grid of at most SAMPLES_PER_AXIS positions per axis over a picture of the
 * key's size, so equal keys share one grid.
 */
#include "search/sample_grid.h"

namespace varnock {

namespace {

struct Axis {
    std::uint16_t start;
    std::uint16_t step;
    std::uint16_t end;
};

// Small sizes take every pixel. Otherwise, with N for SAMPLES_PER_AXIS and above 2, size 3N + 2
// gives step 3, start 1 and end 3N + 1, which is exclusive.
Axis sampleAxis(int size) {
    if (size <= SAMPLES_PER_AXIS)
        return { 0, 1, static_cast<std::uint16_t>(size) };
    const int step = size / SAMPLES_PER_AXIS;
    const int start = (size - SAMPLES_PER_AXIS * step) / 2;
    return { static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(step),
             static_cast<std::uint16_t>(start + SAMPLES_PER_AXIS * step) };
}

} // namespace

SampleGrid computeSampleGrid(SizeKey key) {
    const Axis columns = sampleAxis(keyWidth(key));
    const Axis rows = sampleAxis(keyHeight(key));
    SampleGrid grid {
        columns.start, columns.step, columns.end, rows.start, rows.step, rows.end, 0
    };
    grid.sampleCount = static_cast<std::uint16_t>(((grid.endY - grid.startY) / grid.stepY) *
                                                  ((grid.endX - grid.startX) / grid.stepX));
    return grid;
}

} // namespace varnock
