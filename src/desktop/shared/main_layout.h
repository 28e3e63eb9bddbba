#pragma once

// Where the main window's children go for a client size: integer arithmetic on the client size,
// the measured height of the status bar and the window's DPI, the same for every toolkit.

#include "desktop/shared/control_rows.h"
#include "desktop/shared/pixel_rect.h"

#include <array>
#include <span>
#include <vector>

namespace varnock {

// The DPI the pixel sizes below are given for; a toolkit that lays out in its own
// device-independent pixels passes it unchanged.
inline constexpr int DEFAULT_DPI = 96;

inline constexpr int CONTROL_ROW_HEIGHT = 26;
// The smallest height of each list.
inline constexpr int MINIMUM_LIST_HEIGHT = 65;
// Width of the status bar's right part, which shows the job thread count.
inline constexpr int THREAD_PART_WIDTH = 90;

// pixels at DEFAULT_DPI scaled to dpi, rounded to the nearest pixel as Windows' MulDiv does.
int scaledPixels(int pixels, int dpi);

// The smallest client height: both lists at their smallest, the five rows and the status bar.
int minimumClientHeight(int statusHeight, int dpi = DEFAULT_DPI);

struct RowBand {
    int top { 0 };
    int bottom { 0 };
};

// Where everything of the main window goes for one client size: the two lists share what the
// status bar and the control band leave; the rows lie directly below list B.
struct MainLayout {
    int listHeight { 0 };
    PixelRect listA;
    PixelRect listB;
    std::array<RowBand, CONTROL_ROW_COUNT> rows;
    PixelRect statusBar;
};

// Sizes that come out negative for a client smaller than the band (a minimised window) are 0.
MainLayout computeMainLayout(int clientWidth, int clientHeight, int statusHeight,
                             int dpi = DEFAULT_DPI);

struct ControlSpan {
    int x { 0 };
    int width { 0 };
};

// Each control's width is its weight's share of the full width, truncated on its own, so the
// row may end a few pixels short of the right edge.
std::vector<ControlSpan> layoutControlRow(std::span<const ControlSpec> row, int width);

} // namespace varnock
