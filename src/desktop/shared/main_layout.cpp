#include "desktop/shared/main_layout.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace varnock {

int scaledPixels(int pixels, int dpi) {
    const std::int64_t product = std::int64_t { pixels } * dpi;
    const std::int64_t half = DEFAULT_DPI / 2;
    return static_cast<int>(product >= 0 ? (product + half) / DEFAULT_DPI
                                         : (product - half) / DEFAULT_DPI);
}

int minimumClientHeight(int statusHeight, int dpi) {
    return statusHeight + 2 * scaledPixels(MINIMUM_LIST_HEIGHT, dpi) +
           CONTROL_ROW_COUNT * scaledPixels(CONTROL_ROW_HEIGHT, dpi);
}

MainLayout computeMainLayout(int clientWidth, int clientHeight, int statusHeight, int dpi) {
    const int width = std::max(0, clientWidth);
    const int rowHeight = scaledPixels(CONTROL_ROW_HEIGHT, dpi);
    MainLayout layout;
    layout.listHeight =
        std::max(0, (clientHeight - statusHeight - CONTROL_ROW_COUNT * rowHeight) / 2);
    const int h = layout.listHeight;
    layout.listA = PixelRect { 0, 0, width, h };
    layout.listB = PixelRect { 0, h, width, 2 * h };
    for (int row = 0; row < CONTROL_ROW_COUNT; ++row) {
        layout.rows[static_cast<std::size_t>(row)] =
            RowBand { 2 * h + rowHeight * row, 2 * h + rowHeight * (row + 1) };
    }
    layout.statusBar = PixelRect { 0, clientHeight - statusHeight, width, clientHeight };
    return layout;
}

std::vector<ControlSpan> layoutControlRow(std::span<const ControlSpec> row, int width) {
    const int total =
        std::accumulate(row.begin(), row.end(), 0,
                        [](int sum, const ControlSpec& spec) { return sum + spec.weight; });
    std::vector<ControlSpan> spans;
    int x = 0;
    for (const ControlSpec& spec : row) {
        const int controlWidth = total > 0 ? spec.weight * std::max(0, width) / total : 0;
        spans.push_back(ControlSpan { x, controlWidth });
        x += controlWidth;
    }
    return spans;
}

} // namespace varnock
