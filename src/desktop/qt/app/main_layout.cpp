#include "desktop/qt/app/main_layout.h"

#include <algorithm>
#include <numeric>

namespace varnock {

MainLayout computeMainLayout(int clientWidth, int clientHeight, int statusHeight) {
    const int width = std::max(0, clientWidth);
    MainLayout layout;
    layout.listHeight = std::max(0, (clientHeight - statusHeight - CONTROL_BAND_HEIGHT) / 2);
    const int h = layout.listHeight;
    layout.listA = QRect(0, 0, width, h);
    layout.listB = QRect(0, h, width, h);
    for (int row = 0; row < CONTROL_ROW_COUNT; ++row) {
        layout.rows[static_cast<std::size_t>(row)] =
            RowBand { 2 * h + CONTROL_ROW_HEIGHT * row, 2 * h + CONTROL_ROW_HEIGHT * (row + 1) };
    }
    layout.statusBar = QRect(0, clientHeight - statusHeight, width, statusHeight);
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
