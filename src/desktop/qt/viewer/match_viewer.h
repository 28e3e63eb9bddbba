#pragma once

#include "desktop/shared/half_rect.h"
#include "desktop/shared/pixel_rect.h"
#include "search/search_progress.h"

#include <QWidget>
#include <array>
#include <optional>
#include <string>

class QLabel;
class QStatusBar;

namespace varnock {

// The window "画像表示" that shows the last similar pair side by side, the first file on the left,
// with the running pass's statistics in its status bar. It is created hidden with the main window
// and only ever hidden again, never destroyed, until its owner goes. The pictures belong to the
// SearchProgress; the viewer only paints them.
class MatchViewer final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(MatchViewer)

public:
    explicit MatchViewer(SearchProgress& progress, QWidget* parent = nullptr);

    // Command 1029: the statistics line and the tooltips from the record as it is now, then the
    // viewer repainted and shown. Call on the window thread only; during a search the job thread
    // waits in its blocking call while this runs, so the fields it reads belong together.
    void showViewerStatistics();
    // The same with a statistics line of its own, for a pair of an earlier pass shown again.
    void showViewerStatistics(const std::string& line);

    // Start and closing the main window: the viewer goes out of sight and both pictures are freed,
    // so showing it again before the next pair shows two empty halves.
    void releaseAndHide();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct HalfTooltip {
        PixelRect rect; // in client coordinates
        std::string path;
    };

    // Each half has at most one tool, the last one set.
    void setHalfTooltip(ViewerHalf half, const std::string& path, const PixelRect& rect);
    const HalfTooltip* tooltipAt(int x, int y) const;
    PixelRect clientRect() const;
    PixelRect halfOfClient(ViewerHalf half) const;
    void paintHalf(QPainter& painter, ViewerHalf half, const Bitmap* bitmap,
                   BitmapSize pictureSize) const;

    SearchProgress& m_progress;
    QStatusBar* m_statusBar { nullptr };
    QLabel* m_statisticsLine { nullptr };
    int m_statusBarHeight { 0 }; // measured once, when the status bar is made
    std::array<std::optional<HalfTooltip>, VIEWER_HALF_COUNT> m_tooltips;
    bool m_shownBefore { false };
};

} // namespace varnock
