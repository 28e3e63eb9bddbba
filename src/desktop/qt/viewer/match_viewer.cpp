#include "desktop/qt/viewer/match_viewer.h"

#include "desktop/qt/viewer/draw_bitmap_fitted.h"
#include "desktop/qt/widgets/qt_rect.h"
#include "desktop/qt/widgets/wrapped_tool_tip.h"
#include "desktop/shared/viewer_statistics.h"
#include "desktop/shared/viewer_window.h"

#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QThread>
#include <QToolTip>
#include <cassert>
#include <mutex>

namespace varnock {

namespace {

// A resizable window with a title, a close box and a maximise box, owned by its parent. As a dialog
// it is transient for its owner, so the window manager keeps it above the main window.
constexpr Qt::WindowFlags VIEWER_WINDOW_FLAGS =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

constexpr std::array<ViewerHalf, VIEWER_HALF_COUNT> VIEWER_HALVES { ViewerHalf::Left,
                                                                    ViewerHalf::Right };

std::size_t halfIndex(ViewerHalf half) {
    return static_cast<std::size_t>(half);
}

QString tooltipText(const std::string& path) {
    return wrappedToolTip(QFile::decodeName(QByteArray::fromStdString(path)));
}

} // namespace

MatchViewer::MatchViewer(SearchProgress& progress, QWidget* parent)
    : QWidget(parent, VIEWER_WINDOW_FLAGS), m_progress(progress) {
    setWindowTitle(QString::fromStdString(viewerTitle()));
    // Closing only hides the viewer; it must never count as the program's last window.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Every pair brings the viewer forward, but the keyboard stays with the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_statusBar = new QStatusBar(this);
    m_statisticsLine = new QLabel(m_statusBar);
    m_statisticsLine->setObjectName(QStringLiteral("statisticsLine"));
    m_statisticsLine->setTextFormat(Qt::PlainText);
    // A long line is cut off rather than holding the window wide: the client area may shrink to
    // nothing.
    m_statisticsLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_statusBar->addWidget(m_statisticsLine, 1);
    m_statusBarHeight = m_statusBar->sizeHint().height();

    resize(VIEWER_CLIENT_WIDTH, VIEWER_CLIENT_HEIGHT);
}

void MatchViewer::showViewerStatistics() {
    showViewerStatistics(formatViewerStatistics(m_progress));
}

void MatchViewer::showViewerStatistics(const std::string& line) {
    assert(QThread::currentThread() == thread() && "the viewer runs on the window thread");
    std::array<std::string, VIEWER_HALF_COUNT> paths;
    {
        std::lock_guard lock(m_progress.bitmapMutex);
        paths = { m_progress.leftPath, m_progress.rightPath };
    }
    // Before the first pair there is nothing to name; afterwards each half keeps the last path.
    for (const ViewerHalf half : VIEWER_HALVES) {
        const std::string& path = paths[halfIndex(half)];
        if (path.empty()) {
            continue;
        }
        setHalfTooltip(half, path, halfOfClient(half));
    }

    m_statisticsLine->setText(QString::fromStdString(line));
    update();
    if (isVisible()) {
        // A viewer the user iconified comes back too.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        return;
    }
    // The first time it appears it stands at the top left of its owner's client area; later it
    // keeps wherever the user left it.
    if (!m_shownBefore && parentWidget() != nullptr) {
        move(parentWidget()->mapToGlobal(QPoint(0, 0)));
    }
    m_shownBefore = true;
    show();
}

void MatchViewer::releaseAndHide() {
    hide();
    m_progress.releaseViewerBitmaps();
}

bool MatchViewer::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QWidget::event(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const HalfTooltip* tool = tooltipAt(help->pos().x(), help->pos().y());
    if (tool == nullptr) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), tooltipText(tool->path), this, toQRect(tool->rect));
    return true;
}

void MatchViewer::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    close();
}

void MatchViewer::paintEvent(QPaintEvent*) {
    // The job thread swaps the pictures under this lock. Holding them here keeps them alive while
    // they are drawn, and the job's next pair need not wait for the scaling.
    std::shared_ptr<const Bitmap> left;
    std::shared_ptr<const Bitmap> right;
    BitmapSize leftSize;
    BitmapSize rightSize;
    {
        std::lock_guard lock(m_progress.bitmapMutex);
        left = m_progress.leftBitmap;
        right = m_progress.rightBitmap;
        leftSize = m_progress.leftSize;
        rightSize = m_progress.rightSize;
    }
    QPainter painter(this);
    paintHalf(painter, ViewerHalf::Left, left.get(), leftSize);
    paintHalf(painter, ViewerHalf::Right, right.get(), rightSize);
}

void MatchViewer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_statusBar->setGeometry(0, height() - m_statusBarHeight, width(), m_statusBarHeight);
    // The tools follow their halves, so that a resized viewer never names the other half's file.
    for (const ViewerHalf half : VIEWER_HALVES) {
        std::optional<HalfTooltip>& tool = m_tooltips[halfIndex(half)];
        if (tool) {
            tool->rect = halfOfClient(half);
        }
    }
}

void MatchViewer::setHalfTooltip(ViewerHalf half, const std::string& path, const PixelRect& rect) {
    m_tooltips[halfIndex(half)] = HalfTooltip { rect, path };
}

const MatchViewer::HalfTooltip* MatchViewer::tooltipAt(int x, int y) const {
    for (const std::optional<HalfTooltip>& tool : m_tooltips) {
        if (tool && tool->rect.contains(x, y)) {
            return &*tool;
        }
    }
    return nullptr;
}

PixelRect MatchViewer::clientRect() const {
    return PixelRect { 0, 0, width(), height() };
}

PixelRect MatchViewer::halfOfClient(ViewerHalf half) const {
    return halfRect(clientRect(), m_statusBarHeight, half);
}

// A half with no room (a viewer narrower than the middle strip or lower than its status bar)
// shows nothing; the window background stays.
void MatchViewer::paintHalf(QPainter& painter, ViewerHalf half, const Bitmap* bitmap,
                            BitmapSize pictureSize) const {
    const PixelRect rect = halfOfClient(half);
    if (rect.isEmpty()) {
        return;
    }
    painter.fillRect(toQRect(rect), palette().base());
    drawBitmapFitted(bitmap, pictureSize, painter, rect);
}

} // namespace varnock
