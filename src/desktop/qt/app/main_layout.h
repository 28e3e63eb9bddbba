#pragma once

#include "desktop/qt/app/control_rows.h"

#include <QRect>
#include <array>
#include <span>
#include <vector>

namespace varnock {

inline constexpr int CONTROL_ROW_HEIGHT = 26;
// The band of the five control rows below the lists.
inline constexpr int CONTROL_BAND_HEIGHT = CONTROL_ROW_COUNT * CONTROL_ROW_HEIGHT;
// The smallest client height beside the status bar: lists of 65 pixels each and the band.
inline constexpr int MINIMUM_LISTS_AND_BAND_HEIGHT = 260;

struct RowBand {
    int top { 0 };
    int bottom { 0 };
};

// Where everything of the main window goes for one client size: the two lists share what the
// status bar and the control band leave; the rows lie directly below list B.
struct MainLayout {
    int listHeight { 0 };
    QRect listA;
    QRect listB;
    std::array<RowBand, CONTROL_ROW_COUNT> rows;
    QRect statusBar;
};

// Sizes that come out negative for a client smaller than the band (a minimised window) are 0.
MainLayout computeMainLayout(int clientWidth, int clientHeight, int statusHeight);

struct ControlSpan {
    int x { 0 };
    int width { 0 };
};

// Each control's width is its weight's share of the full width, truncated on its own, so the
// row may end a few pixels short of the right edge.
std::vector<ControlSpan> layoutControlRow(std::span<const ControlSpec> row, int width);

} // namespace varnock
