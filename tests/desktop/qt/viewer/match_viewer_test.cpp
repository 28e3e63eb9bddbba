#include "desktop/qt/viewer/draw_bitmap_fitted.h"
#include "desktop/qt/viewer/match_viewer.h"
#include "desktop/qt/widgets/wrapped_tool_tip.h"
#include "desktop/shared/half_rect.h"
#include "desktop/shared/viewer_statistics.h"
#include "search/search_progress.h"
#include "search/size_key.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

using namespace varnock;

Q_DECLARE_METATYPE(varnock::PixelRect)
Q_DECLARE_METATYPE(varnock::ViewerHalf)

namespace {

Bitmap solidBitmap(int width, int height, QColor colour) {
    Bitmap bitmap = Bitmap::allocate(width, height);
    for (int y = 0; y < height; ++y) {
        unsigned char* pixel = bitmap.row(y);
        for (int x = 0; x < width; ++x, pixel += 4) {
            pixel[0] = static_cast<unsigned char>(colour.blue());
            pixel[1] = static_cast<unsigned char>(colour.green());
            pixel[2] = static_cast<unsigned char>(colour.red());
            pixel[3] = 0xFF;
        }
    }
    return bitmap;
}

QPoint centreOf(const PixelRect& rect) {
    return QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

QString statisticsLineOf(const MatchViewer& viewer) {
    return viewer.findChild<QLabel*>(QStringLiteral("statisticsLine"))->text();
}

// The height halfRect subtracts, found the way the viewer lays out its status bar.
int statusBarHeightOf(const MatchViewer& viewer) {
    return viewer.findChild<QStatusBar*>()->height();
}

PixelRect halfOfViewer(const MatchViewer& viewer, ViewerHalf half) {
    return halfRect(PixelRect { 0, 0, viewer.width(), viewer.height() }, statusBarHeightOf(viewer),
                    half);
}

// The tooltip the viewer shows at a client position, as the user reads it; none when it shows
// none there.
std::optional<QString> tooltipAt(MatchViewer& viewer, QPoint position) {
    QHelpEvent help(QEvent::ToolTip, position, viewer.mapToGlobal(position));
    QCoreApplication::sendEvent(&viewer, &help);
    if (!help.isAccepted()) {
        return std::nullopt;
    }
    QTextDocument document;
    document.setHtml(QToolTip::text());
    return document.toPlainText();
}

} // namespace

class MatchViewerTest final : public QObject {
    Q_OBJECT

private slots:
    void halfRectangles_data();
    void halfRectangles();
    void fittedRectangles_data();
    void fittedRectangles();
    void drawBitmapFittedPaintsOnlyTheFittedRectangle();
    void drawBitmapFittedWithoutBitmapPaintsNothing();
    void statisticsLine_data();
    void statisticsLine();
    void startsHiddenWithTitleAndSize();
    void firstShownAtTheOwnersClientOrigin();
    void halvesAreEmptyBeforeAnyPair();
    void showsThePairSideBySide();
    void largePairShowsThePicturesOwnSize();
    void closeAndEscapeOnlyHide();
    void releaseAndHideEmptiesTheHalves();
    void tooltipsCarryThePaths_data();
    void tooltipsCarryThePaths();
    void tooltipsWrapAt400Pixels_data();
    void tooltipsWrapAt400Pixels();
    void noTooltipsBeforeAnyPair();
    void tooltipsFollowTheHalvesOnResize();
    void shrinksToNothing();
    void paintsWhileTheJobThreadStoresPairs();
};

void MatchViewerTest::halfRectangles_data() {
    QTest::addColumn<PixelRect>("client");
    QTest::addColumn<int>("statusBarHeight");
    QTest::addColumn<ViewerHalf>("half");
    QTest::addColumn<PixelRect>("expected");

    QTest::newRow("left of 401 x 320")
        << PixelRect { 0, 0, 401, 320 } << 20 << ViewerHalf::Left << PixelRect { 0, 0, 198, 300 };
    QTest::newRow("right of 401 x 320") << PixelRect { 0, 0, 401, 320 } << 20 << ViewerHalf::Right
                                        << PixelRect { 202, 0, 401, 300 };
    QTest::newRow("no status bar")
        << PixelRect { 0, 0, 100, 50 } << 0 << ViewerHalf::Right << PixelRect { 52, 0, 100, 50 };
    // Narrower than the middle strip: the left half is inverted and has no room.
    QTest::newRow("3 pixels wide")
        << PixelRect { 0, 0, 3, 50 } << 20 << ViewerHalf::Left << PixelRect { 0, 0, -1, 30 };
}

void MatchViewerTest::halfRectangles() {
    QFETCH(PixelRect, client);
    QFETCH(int, statusBarHeight);
    QFETCH(ViewerHalf, half);
    QFETCH(PixelRect, expected);

    QCOMPARE(halfRect(client, statusBarHeight, half), expected);
}

void MatchViewerTest::fittedRectangles_data() {
    QTest::addColumn<int>("bitmapWidth");
    QTest::addColumn<int>("bitmapHeight");
    QTest::addColumn<PixelRect>("target");
    QTest::addColumn<std::optional<PixelRect>>("expected");

    const PixelRect half { 0, 0, 400, 300 };
    QTest::newRow("wider than the half fills its width")
        << 800 << 200 << half << std::optional(PixelRect { 0, 100, 400, 200 });
    QTest::newRow("smaller is centred at its own size")
        << 200 << 100 << half << std::optional(PixelRect { 100, 100, 300, 200 });
    QTest::newRow("taller than the half fills its height")
        << 100 << 600 << half << std::optional(PixelRect { 175, 0, 225, 300 });
    QTest::newRow("exact fit") << 400 << 300 << half << std::optional(half);
    QTest::newRow("right half, odd edges") << 200 << 100 << PixelRect { 202, 0, 401, 300 }
                                           << std::optional(PixelRect { 202, 100, 401, 199 });
    QTest::newRow("huge picture in a tall half")
        << 65535 << 2 << PixelRect { 0, 0, 10, 40000 }
        << std::optional(PixelRect { 0, 20000, 10, 20000 });
    QTest::newRow("no width") << 0 << 100 << half << std::optional<PixelRect>();
    QTest::newRow("negative height") << 100 << -1 << half << std::optional<PixelRect>();
    QTest::newRow("inverted half")
        << 100 << 100 << PixelRect { 0, 0, -1, 30 } << std::optional<PixelRect>();
}

void MatchViewerTest::fittedRectangles() {
    QFETCH(int, bitmapWidth);
    QFETCH(int, bitmapHeight);
    QFETCH(PixelRect, target);
    QFETCH(std::optional<PixelRect>, expected);

    QCOMPARE(fittedRect(bitmapWidth, bitmapHeight, target), expected);
}

void MatchViewerTest::drawBitmapFittedPaintsOnlyTheFittedRectangle() {
    const QColor picture(200, 60, 30);
    // The picture itself, and a smaller copy standing for it: the picture's size decides where
    // either lands. Under 96 rows, so that Qt fills them on this thread, where ThreadSanitizer
    // can follow it.
    for (const Bitmap& bitmap : { solidBitmap(800, 160, picture), solidBitmap(100, 20, picture) }) {
        QImage target(400, 300, QImage::Format_RGB32);
        target.fill(Qt::white);
        {
            QPainter painter(&target);
            drawBitmapFitted(&bitmap, { 800, 160 }, painter, PixelRect { 0, 0, 400, 300 });
        }

        // Blue, green, red in memory come out as that colour: the byte order holds.
        for (const QPoint inside : { QPoint(0, 110), QPoint(399, 189), QPoint(200, 150) }) {
            QCOMPARE(target.pixelColor(inside), picture);
        }
        for (const QPoint outside : { QPoint(0, 109), QPoint(399, 190), QPoint(200, 0) }) {
            QCOMPARE(target.pixelColor(outside), QColor(Qt::white));
        }
    }
}

void MatchViewerTest::drawBitmapFittedWithoutBitmapPaintsNothing() {
    QImage target(40, 30, QImage::Format_RGB32);
    target.fill(Qt::white);
    const QImage before = target;
    {
        QPainter painter(&target);
        drawBitmapFitted(nullptr, { 40, 30 }, painter, PixelRect { 0, 0, 40, 30 });
        const Bitmap empty;
        drawBitmapFitted(&empty, { 40, 30 }, painter, PixelRect { 0, 0, 40, 30 });
    }
    QCOMPARE(target, before);
}

void MatchViewerTest::statisticsLine_data() {
    QTest::addColumn<int>("passNumber");
    QTest::addColumn<int>("lastMeanDelta");
    QTest::addColumn<int>("maxMeanDelta");
    QTest::addColumn<QString>("expected");

    QTest::newRow("before any pair")
        << 0 << 0 << 0
        << QStringLiteral("ロード=0 カウント=0 ヒットテスト=0 (w=0 h=0) avg1=0/0 sum1=0/0");
    QTest::newRow("after the pass A against B")
        << 3 << -5 << 12
        << QStringLiteral(
               "３．ロード=12 カウント=9 ヒットテスト=2 (w=640 h=480) avg1=25/144 sum1=3/7");
    QTest::newRow("inside list A")
        << 1 << 7 << -30
        << QStringLiteral(
               "１．ロード=12 カウント=9 ヒットテスト=2 (w=640 h=480) avg1=49/900 sum1=3/7");
}

void MatchViewerTest::statisticsLine() {
    QFETCH(int, passNumber);
    QFETCH(int, lastMeanDelta);
    QFETCH(int, maxMeanDelta);
    QFETCH(QString, expected);

    SearchProgress progress;
    if (passNumber != 0) {
        // A match of the pass, as the search leaves the record before it asks for the line.
        progress.passNumber = passNumber;
        progress.loadedCount = 12;
        progress.comparedCount = 9;
        progress.hitCount = 2;
        progress.deletedCount = 1;
        progress.failedCount = 1;
        progress.currentKey = makeSizeKey(640, 480);
        progress.lastMeanDelta = lastMeanDelta;
        progress.maxMeanDelta = maxMeanDelta;
        progress.lastMeanDistance = 3;
        progress.maxMeanDistance = 7;
        progress.storePair(solidBitmap(640, 480, Qt::red), "/pictures/a.jpg",
                           solidBitmap(640, 480, Qt::red), "/pictures/b.jpg");
    }
    MatchViewer viewer(progress);
    viewer.showViewerStatistics();

    QCOMPARE(statisticsLineOf(viewer), expected);
    QVERIFY(viewer.isVisible());
}

void MatchViewerTest::startsHiddenWithTitleAndSize() {
    SearchProgress progress;
    MatchViewer viewer(progress);

    QVERIFY(!viewer.isVisible());
    QVERIFY(viewer.isWindow());
    QCOMPARE(viewer.windowTitle(), QStringLiteral("画像表示"));
    QCOMPARE(viewer.size(), QSize(620, 270));
}

void MatchViewerTest::firstShownAtTheOwnersClientOrigin() {
    SearchProgress progress;
    QWidget owner;
    owner.setGeometry(100, 80, 500, 400);
    owner.show();
    MatchViewer viewer(progress, &owner);
    QVERIFY(viewer.isWindow());

    viewer.showViewerStatistics();
    QCOMPARE(viewer.pos(), owner.mapToGlobal(QPoint(0, 0)));

    // Later showings keep wherever the user left it.
    viewer.move(300, 250);
    viewer.close();
    viewer.showViewerStatistics();
    QCOMPARE(viewer.pos(), QPoint(300, 250));
}

void MatchViewerTest::halvesAreEmptyBeforeAnyPair() {
    SearchProgress progress;
    MatchViewer viewer(progress);
    viewer.showViewerStatistics();
    const QImage shot = viewer.grab().toImage();

    const QColor empty = viewer.palette().base().color();
    QCOMPARE(shot.pixelColor(centreOf(halfOfViewer(viewer, ViewerHalf::Left))), empty);
    QCOMPARE(shot.pixelColor(centreOf(halfOfViewer(viewer, ViewerHalf::Right))), empty);
    // The strip between the halves shows the window's own background.
    QCOMPARE(shot.pixelColor(viewer.width() / 2, 10), viewer.palette().window().color());
}

void MatchViewerTest::showsThePairSideBySide() {
    SearchProgress progress;
    progress.storePair(solidBitmap(1000, 100, Qt::red), "/pictures/a.jpg",
                       solidBitmap(10, 10, Qt::blue), "/pictures/b.jpg");
    MatchViewer viewer(progress);
    viewer.showViewerStatistics();
    const QImage shot = viewer.grab().toImage();

    const PixelRect left = halfOfViewer(viewer, ViewerHalf::Left);
    const PixelRect right = halfOfViewer(viewer, ViewerHalf::Right);
    QCOMPARE(shot.pixelColor(centreOf(left)), QColor(Qt::red));
    // The wide picture spans its half's width, but not its height.
    QCOMPARE(shot.pixelColor(left.left, centreOf(left).y()), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(centreOf(left).x(), left.top), viewer.palette().base().color());
    // The small picture keeps its size: 10 pixels around the centre, no more.
    const QPoint middle = centreOf(right);
    QCOMPARE(shot.pixelColor(middle), QColor(Qt::blue));
    QCOMPARE(shot.pixelColor(middle + QPoint(6, 0)), viewer.palette().base().color());
}

void MatchViewerTest::largePairShowsThePicturesOwnSize() {
    SearchProgress progress;
    progress.passNumber = 1;
    progress.currentKey = makeSizeKey(4000, 3000);
    progress.storePair(solidBitmap(4000, 3000, Qt::red), "/pictures/a.jpg",
                       solidBitmap(4000, 3000, Qt::blue), "/pictures/b.jpg");
    MatchViewer viewer(progress);
    // Halves larger than the kept copies: the picture still fills its half's width.
    viewer.resize(5000, 2400);
    viewer.showViewerStatistics();

    QCOMPARE(
        statisticsLineOf(viewer),
        QStringLiteral("１．ロード=0 カウント=0 ヒットテスト=0 (w=4000 h=3000) avg1=0/0 sum1=0/0"));
    {
        std::lock_guard lock(progress.bitmapMutex);
        QCOMPARE(progress.leftBitmap->width, SHOWN_PICTURE_MAX_SIDE);
        QCOMPARE(progress.leftSize.width, 4000);
        QCOMPARE(progress.leftSize.height, 3000);
    }
    const QImage shot = viewer.grab().toImage();
    const PixelRect left = halfOfViewer(viewer, ViewerHalf::Left);
    const PixelRect right = halfOfViewer(viewer, ViewerHalf::Right);
    QVERIFY(left.width() > SHOWN_PICTURE_MAX_SIDE);
    QCOMPARE(shot.pixelColor(left.left, centreOf(left).y()), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(right.right - 1, centreOf(right).y()), QColor(Qt::blue));
}

void MatchViewerTest::closeAndEscapeOnlyHide() {
    SearchProgress progress;
    progress.storePair(solidBitmap(8, 8, Qt::red), "/pictures/a.jpg", solidBitmap(8, 8, Qt::red),
                       "/pictures/b.jpg");
    MatchViewer viewer(progress);
    viewer.showViewerStatistics();
    viewer.resize(300, 200);

    QVERIFY(viewer.close());
    QVERIFY(!viewer.isVisible());

    // Showing it again brings the same pair, the same size and an up-to-date line.
    progress.hitCount = 5;
    viewer.showViewerStatistics();
    QVERIFY(viewer.isVisible());
    QCOMPARE(viewer.size(), QSize(300, 200));
    QVERIFY(statisticsLineOf(viewer).contains(QStringLiteral("ヒットテスト=5 ")));
    QCOMPARE(viewer.grab().toImage().pixelColor(centreOf(halfOfViewer(viewer, ViewerHalf::Left))),
             QColor(Qt::red));

    QTest::keyClick(&viewer, Qt::Key_Escape);
    QVERIFY(!viewer.isVisible());
    std::lock_guard lock(progress.bitmapMutex);
    QVERIFY(progress.leftBitmap != nullptr);
}

void MatchViewerTest::releaseAndHideEmptiesTheHalves() {
    SearchProgress progress;
    progress.storePair(solidBitmap(8, 8, Qt::red), "/pictures/a.jpg", solidBitmap(8, 8, Qt::red),
                       "/pictures/b.jpg");
    MatchViewer viewer(progress);
    viewer.showViewerStatistics();

    viewer.releaseAndHide();
    QVERIFY(!viewer.isVisible());
    {
        std::lock_guard lock(progress.bitmapMutex);
        QVERIFY(progress.leftBitmap == nullptr);
        QVERIFY(progress.rightBitmap == nullptr);
    }

    viewer.showViewerStatistics();
    const QImage shot = viewer.grab().toImage();
    const QColor empty = viewer.palette().base().color();
    QCOMPARE(shot.pixelColor(centreOf(halfOfViewer(viewer, ViewerHalf::Left))), empty);
    QCOMPARE(shot.pixelColor(centreOf(halfOfViewer(viewer, ViewerHalf::Right))), empty);
}

void MatchViewerTest::tooltipsCarryThePaths_data() {
    QTest::addColumn<QString>("leftPath");
    QTest::addColumn<QString>("rightPath");

    QTest::newRow("plain") << QStringLiteral("/home/user/pictures/a.jpg")
                           << QStringLiteral("/home/user/pictures/b.jpg");
    QTest::newRow("japanese and spaces") << QStringLiteral("/home/user/写真 2012/海.jpg")
                                         << QStringLiteral("/home/user/写真 2013/海 (1).jpg");
    QTest::newRow("looks like markup")
        << QStringLiteral("/tmp/<b>bold</b>.jpg") << QStringLiteral("/tmp/a&amp;b.jpg");
}

void MatchViewerTest::tooltipsCarryThePaths() {
    QFETCH(QString, leftPath);
    QFETCH(QString, rightPath);

    SearchProgress progress;
    progress.storePair(solidBitmap(8, 8, Qt::red), leftPath.toStdString(),
                       solidBitmap(8, 8, Qt::red), rightPath.toStdString());
    MatchViewer viewer(progress);
    viewer.showViewerStatistics();

    const PixelRect left = halfOfViewer(viewer, ViewerHalf::Left);
    const PixelRect right = halfOfViewer(viewer, ViewerHalf::Right);
    QCOMPARE(tooltipAt(viewer, centreOf(left)), std::optional(leftPath));
    QCOMPARE(tooltipAt(viewer, QPoint(right.right - 1, right.top)), std::optional(rightPath));
    QCOMPARE(tooltipAt(viewer, QPoint(left.right + 1, 10)), std::optional<QString>());
    QCOMPARE(tooltipAt(viewer, QPoint(10, left.bottom + 1)), std::optional<QString>());
}

// A path that fits stays one line; a longer one wraps at 400 pixels, after its separators, and
// reads as the whole path still.
void MatchViewerTest::tooltipsWrapAt400Pixels_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("short") << "/pictures/2012/summer/IMG_0001.jpg" << false;
    QTest::newRow("long") << "/home/user/pictures/2012/summer holiday/the coast/day three/"
                             "evening at the harbour/IMG_20120812_193001.jpg"
                          << true;
    QTest::newRow("long, Japanese") << "/home/user/写真/二〇一二年/夏休み/海岸/三日目/"
                                       "港の夕方/とても長い名前の写真ファイル_20120812_193001.jpg"
                                    << true;
}

void MatchViewerTest::tooltipsWrapAt400Pixels() {
    QFETCH(QString, path);
    QFETCH(bool, wraps);
    SearchProgress progress;
    progress.storePair(solidBitmap(8, 8, Qt::red), path.toStdString(), solidBitmap(8, 8, Qt::red),
                       "/b.jpg");
    MatchViewer viewer(progress);
    viewer.showViewerStatistics();
    const auto shown = tooltipAt(viewer, centreOf(halfOfViewer(viewer, ViewerHalf::Left)));
    QVERIFY(shown);
    QCOMPARE(shown->count('\n') > 0, wraps);
    QCOMPARE(QString(*shown).remove('\n'), path);
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto tip = std::find_if(windows.begin(), windows.end(), [](const QWidget* widget) {
        return widget->inherits("QTipLabel") && widget->isVisible();
    });
    QVERIFY(tip != windows.end());
    const int lineHeight = (*tip)->fontMetrics().lineSpacing();
    QCOMPARE((*tip)->height() >= 2 * lineHeight, wraps);
    const QLabel& label = *qobject_cast<QLabel*>(*tip);
    const int margins = (*tip)->width() - label.contentsRect().width() + 2 * label.margin();
    QVERIFY2((*tip)->width() <= TOOL_TIP_MAX_WIDTH + margins + 2,
             qPrintable(QString::number((*tip)->width())));
    QToolTip::hideText();
}

void MatchViewerTest::noTooltipsBeforeAnyPair() {
    SearchProgress progress;
    MatchViewer viewer(progress);
    viewer.showViewerStatistics();

    QCOMPARE(tooltipAt(viewer, centreOf(halfOfViewer(viewer, ViewerHalf::Left))),
             std::optional<QString>());
}

void MatchViewerTest::tooltipsFollowTheHalvesOnResize() {
    SearchProgress progress;
    progress.storePair(solidBitmap(8, 8, Qt::red), "/pictures/left.jpg", solidBitmap(8, 8, Qt::red),
                       "/pictures/right.jpg");
    MatchViewer viewer(progress);
    viewer.resize(200, 200);
    viewer.showViewerStatistics();

    // 150 lies in the left half before and in the right half after.
    viewer.resize(250, 200);
    QCOMPARE(tooltipAt(viewer, QPoint(150, 50)),
             std::optional(QStringLiteral("/pictures/right.jpg")));
    viewer.resize(400, 200);
    QCOMPARE(tooltipAt(viewer, QPoint(150, 50)),
             std::optional(QStringLiteral("/pictures/left.jpg")));
}

void MatchViewerTest::shrinksToNothing() {
    SearchProgress progress;
    progress.storePair(solidBitmap(8, 8, Qt::red), "/pictures/a.jpg", solidBitmap(8, 8, Qt::red),
                       "/pictures/b.jpg");
    progress.passNumber = 3;
    progress.loadedCount = 123456789;
    MatchViewer viewer(progress);
    viewer.showViewerStatistics();

    // A long statistics line does not hold the window wide, and halves without room draw nothing.
    viewer.resize(3, 5);
    QCOMPARE(viewer.size(), QSize(3, 5));
    QVERIFY(!viewer.grab().isNull());
}

// The job thread stores pair after pair while the window thread shows and paints them. Both halves
// of every pair have the same colour, so a painting that mixed two pairs would show two colours.
void MatchViewerTest::paintsWhileTheJobThreadStoresPairs() {
    constexpr int PAIRS = 2000;
    SearchProgress progress;
    MatchViewer viewer(progress);
    viewer.resize(120, 80);
    viewer.showViewerStatistics();

    std::atomic<bool> finished { false };
    std::thread job([&progress, &finished] {
        for (int pair = 0; pair < PAIRS; ++pair) {
            const QColor colour(pair % 256, 255 - pair % 256, 128);
            progress.hitCount = pair;
            progress.storePair(solidBitmap(16, 12, colour), "/pictures/" + std::to_string(pair),
                               solidBitmap(16, 12, colour), "/pictures/copy");
        }
        finished = true;
    });

    int paintings = 0;
    const QPoint left = centreOf(halfOfViewer(viewer, ViewerHalf::Left));
    const QPoint right = centreOf(halfOfViewer(viewer, ViewerHalf::Right));
    while (!finished || paintings == 0) {
        viewer.showViewerStatistics();
        const QImage shot = viewer.grab().toImage();
        QCOMPARE(shot.pixelColor(left), shot.pixelColor(right));
        ++paintings;
    }
    job.join();

    viewer.showViewerStatistics();
    const QImage last = viewer.grab().toImage();
    QCOMPARE(last.pixelColor(left), QColor((PAIRS - 1) % 256, 255 - (PAIRS - 1) % 256, 128));
    QVERIFY(statisticsLineOf(viewer).contains(QStringLiteral("ヒットテスト=%1 ").arg(PAIRS - 1)));
}

QTEST_MAIN(MatchViewerTest)
#include "match_viewer_test.moc"
