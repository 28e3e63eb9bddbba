#include "desktop/qt/app/main_window.h"
#include "desktop/qt/app/pass_progress_bar.h"
#include "desktop/qt/app/results_window.h"
#include "desktop/qt/app/status_bar.h"
#include "desktop/qt/viewer/match_viewer.h"
#include "desktop/qt/widgets/qt_rect.h"
#include "desktop/shared/beside_window.h"
#include "desktop/shared/control_rows.h"
#include "gui_test_support.h"
#include "jpeg_writer.h"
#include "platform/text_format.h"
#include "temp_folder.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

using namespace varnock;
using varnock::testing::clickButton;
using varnock::testing::TempFolder;

namespace {

// The job thread may still be ending after it has cleared the busy flag.
JobFlags g_flags;

// The desktop trash, holding each move until the test lets it go on.
class HeldTrash final : public Trash {
public:
    TrashResult moveToTrash(const std::string& path) override {
        std::unique_lock lock(m_mutex);
        m_entered = true;
        m_released.wait(lock, [this] { return m_open; });
        lock.unlock();
        return m_trash.moveToTrash(path);
    }
    PutBackResult putBack(const TrashedItem& item, const std::string& walkFrom) override {
        {
            std::lock_guard lock(m_mutex);
            m_putBackThread = std::this_thread::get_id();
        }
        return m_trash.putBack(item, walkFrom);
    }
    bool entered() {
        std::lock_guard lock(m_mutex);
        return m_entered;
    }
    std::thread::id putBackThread() {
        std::lock_guard lock(m_mutex);
        return m_putBackThread;
    }
    void open() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_released.notify_all();
    }

private:
    DesktopTrash m_trash;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_entered { false };
    bool m_open { false };
    std::thread::id m_putBackThread;
};

std::string trashFolder() {
    return std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/files";
}

// Two copies of one picture, the older one first, so that the defaults move "a.jpg".
struct CopiedPhotos {
    explicit CopiedPhotos(const TempFolder& folder)
        : photos(folder.makeFolder("photos")), older(photos + "/a.jpg"), newer(photos + "/b.jpg") {
        varnock::testing::writeJpegFile(older, 64, 48, varnock::testing::patternPicture(1));
        std::filesystem::copy_file(older, newer);
        bytes = varnock::testing::readWholeFile(older);
        setLastWriteTime(older, OLDER_TIME);
        setLastWriteTime(newer, FileTime::fromSeconds(1'700'000'000));
    }
    static constexpr FileTime OLDER_TIME = FileTime::fromSeconds(1'600'000'000);
    std::string photos;
    std::string older;
    std::string newer;
    std::string bytes;
};

QString cell(const ResultsWindow& results, int row, int column) {
    return results.list().topLevelItem(row)->text(column);
}

} // namespace

class ProgressAndResultsTest final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindow>
    runSearch(const CopiedPhotos& photos,
              std::unique_ptr<Trash> trash = std::make_unique<DesktopTrash>()) {
        AppState state;
        state.startFolders = { photos.photos };
        auto window = std::make_unique<MainWindow>(state, g_flags, startJob, browseWithFolderDialog,
                                                   std::move(trash));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the main window was never shown");
        clickButton(window->control(START_BUTTON));
        return window;
    }

    // For a results window of its own, which has no job to put back with.
    static bool noPutBack(std::vector<PutBackItem>) { return false; }

    static void waitForTheEnd(MainWindow& window) {
        QTRY_VERIFY_WITH_TIMEOUT(!g_flags.busy, 60'000);
        // The window notices the end at its next look at the job.
        QTRY_VERIFY(window.resultsWindow().isVisible());
    }

private slots:
    void init() {
        std::filesystem::remove_all(std::string(std::getenv("XDG_DATA_HOME")) + "/Trash");
    }

    // While the job is held in the trash, the window keeps showing where it is, without waiting
    // for it, and puts nothing back; afterwards the status texts are those the passes always
    // gave.
    void progressWhileTheJobIsHeld() {
        const TempFolder folder;
        const CopiedPhotos photos(folder);
        auto trash = std::make_unique<HeldTrash>();
        HeldTrash& held = *trash;
        const auto window = runSearch(photos, std::move(trash));
        QTRY_VERIFY(held.entered());
        // The pass's progress stands in its own result line, and part 0 keeps its whole width.
        const PassProgressBar& bar = window->passProgress();
        QTRY_COMPARE(bar.text(), QStringLiteral("0% 同サイズ=0/2"));
        QVERIFY(bar.isVisible());
        QCOMPARE(bar.geometry(), window->control(RESULT_LINE_A)->geometry());
        QVERIFY(bar.toolTip().contains(QStringLiteral("１．ロード=2 同サイズ=0/2 (w=64 h=48)")));
        QCOMPARE(window->statusBar().part(0).width(), window->width() - THREAD_PART_WIDTH);
        QVERIFY(window->statusBar().passedOverText().isEmpty());
        // Looked at before the job is let go, checked after, so that a failure cannot hold it.
        const bool putBackWhileHeld = window->resultsWindow().putBackButton().isEnabled() ||
                                      window->resultsWindow().putBackAllButton().isEnabled();
        held.open();
        waitForTheEnd(*window);
        QVERIFY(!putBackWhileHeld);
        // "元に戻す" waits for a row to act on.
        QVERIFY(window->resultsWindow().putBackAllButton().isEnabled());
        QVERIFY(!window->resultsWindow().putBackButton().isEnabled());
        window->resultsWindow().list().topLevelItem(0)->setSelected(true);
        QVERIFY(window->resultsWindow().putBackButton().isEnabled());
        QVERIFY(!bar.isVisible());
        QVERIFY(window->statusBar().passedOverText().isEmpty());
        QVERIFY(window->statusBar().partText(0).isEmpty());
        QCOMPARE(window->statusBar().part(0).width(), window->width() - THREAD_PART_WIDTH);
    }

    // While the pass between the lists runs, the bar stands in its line, and the passes before
    // it show their results, not their last progress.
    void laterPassShowsOnlyItsOwnProgress() {
        const TempFolder folder;
        const CopiedPhotos photos(folder);
        const std::string other = folder.makeFolder("other");
        std::filesystem::rename(photos.newer, other + "/b.jpg");
        auto trash = std::make_unique<HeldTrash>();
        HeldTrash& held = *trash;
        AppState state;
        state.startFolders = { photos.photos };
        auto window = std::make_unique<MainWindow>(state, g_flags, startJob, browseWithFolderDialog,
                                                   std::move(trash));
        window->folderLists().addFolderRow(ListId::B, other, ShowRow::No);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        clickButton(window->control(START_BUTTON));
        QTRY_VERIFY(held.entered());
        const PassProgressBar& bar = window->passProgress();
        QTRY_COMPARE(bar.text(), QStringLiteral("0% 同サイズ=0/1"));
        QCOMPARE(bar.geometry(), window->control(RESULT_LINE_AB)->geometry());
        QVERIFY(bar.toolTip().contains(QStringLiteral("３．ロード=2")));
        const auto lineText = [&](int id) {
            return qobject_cast<QLabel*>(window->control(id))->text();
        };
        const bool earlierPassesFinal =
            lineText(RESULT_LINE_A).startsWith(QStringLiteral("１．ロード=1 カウント=")) &&
            lineText(RESULT_LINE_B).startsWith(QStringLiteral("２．ロード=1 カウント="));
        held.open();
        waitForTheEnd(*window);
        QVERIFY(earlierPassesFinal);
        QVERIFY(!bar.isVisible());
        QVERIFY(lineText(RESULT_LINE_AB).startsWith(QStringLiteral("３．ロード=2")));
    }

    // Beside the main window where the screen has room, covering as little of it as it can
    // otherwise.
    void resultsGoBesideTheOwner_data() {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("place");
        const QSize size(500, 300);
        QTest::newRow("right") << QRect(0, 0, 900, 400) << size << QPoint(900, 0);
        QTest::newRow("below") << QRect(0, 0, 1200, 400) << size << QPoint(0, 400);
        QTest::newRow("left") << QRect(600, 300, 900, 600) << size << QPoint(100, 300);
        QTest::newRow("above") << QRect(100, 400, 1200, 600) << size << QPoint(100, 100);
        QTest::newRow("no room: the least covered")
            << QRect(0, 0, 1200, 800) << size << QPoint(1100, 0);
    }

    void resultsGoBesideTheOwner() {
        QFETCH(QRect, owner);
        QFETCH(QSize, size);
        QFETCH(QPoint, place);
        const PixelPoint shown = besideWindow(toPixelRect(owner), size.width(), size.height(),
                                              PixelRect { 0, 0, 1600, 1000 });
        QCOMPARE(QPoint(shown.x, shown.y), place);
    }

    void resultsListTheMoves() {
        const TempFolder folder;
        const CopiedPhotos photos(folder);
        std::filesystem::create_directory_symlink(folder.path(), photos.photos + "/loop");
        const auto window = runSearch(photos);
        waitForTheEnd(*window);
        // What the walks passed over stays in the status bar after the job.
        QCOMPARE(window->statusBar().passedOverText(),
                 QStringLiteral("リンク=1 マウントポイント=0 をたどらず"));
        const ResultsWindow& results = window->resultsWindow();
        QCOMPARE(results.windowTitle(), QStringLiteral("結果一覧"));
        QCOMPARE(results.list().topLevelItemCount(), 1);
        QCOMPARE(cell(results, 0, PassColumn), QStringLiteral("１．"));
        QCOMPARE(cell(results, 0, MovedColumn), QString::fromStdString(photos.older));
        QCOMPARE(cell(results, 0, KeptColumn), QString::fromStdString(photos.newer));
        QCOMPARE(cell(results, 0, SizeColumn), QStringLiteral("64×48"));
        QCOMPARE(cell(results, 0, ResultColumn), QStringLiteral("移動"));
        QVERIFY(!std::filesystem::exists(photos.older));

        // Titles that cannot be read as "path"; paths whole where the window has room.
        QCOMPARE(results.list().headerItem()->text(PassColumn), QStringLiteral("段階"));
        for (const int column : { MovedColumn, KeptColumn })
            QVERIFY(results.list().columnWidth(column) >
                    results.list().fontMetrics().horizontalAdvance(cell(results, 0, column)));

        // Esc closes it, and the window's own menu opens it again.
        QTest::keyClick(&window->resultsWindow().list(), Qt::Key_Escape);
        QVERIFY(!results.isVisible());
        const QList<QAction*> actions = window->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0]->text(), QStringLiteral("ポップアップ(&P)"));
        QCOMPARE(actions[1]->text(), QStringLiteral("結果一覧(&R)"));
        actions[1]->trigger();
        QVERIFY(results.isVisible());
    }

    // Pass 1 kept k for a1 and a2; pass 3 sent k away for b, where r was refused; then a folder.
    // Grouped, everything that went ends under b, and rows still stand for their entries.
    void groupedResultsFollowTheChainOfKeptFiles() {
        JobResults moves;
        const auto pair = [](const char* moved, const char* kept, int pass) {
            RecycleRequest request;
            request.path = moved;
            request.keptPath = kept;
            request.passNumber = pass;
            request.key = makeSizeKey(64, 48);
            return request;
        };
        moves.moved(pair("/p/a1.jpg", "/p/k.jpg", 1), TrashedItem { "/p/a1.jpg", {}, {} });
        moves.moved(pair("/p/a2.jpg", "/p/k.jpg", 1), TrashedItem { "/p/a2.jpg", {}, {} });
        moves.moved(pair("/p/k.jpg", "/q/b.jpg", 3), TrashedItem { "/p/k.jpg", {}, {} });
        moves.refused(pair("/p/r.jpg", "/q/b.jpg", 3), "changed since it was compared");
        RecycleRequest folder;
        folder.what = RecycleWhat::Folder;
        folder.path = "/p/empty";
        moves.moved(folder, TrashedItem { folder.path, {}, {} });
        ResultsWindow results(moves, noPutBack, nullptr);
        results.refresh();
        QTreeWidget& list = results.list();
        QCOMPARE(list.topLevelItemCount(), 5);
        list.topLevelItem(2)->setSelected(true);

        results.groupedBox().setChecked(true);
        QCOMPARE(list.topLevelItemCount(), 2);
        const QTreeWidgetItem& group = *list.topLevelItem(0);
        QCOMPARE(group.text(0), QStringLiteral("残す: /q/b.jpg（4件）"));
        QVERIFY(!ResultsWindow::entryOf(group));
        QCOMPARE(group.childCount(), 4);
        QStringList moved;
        for (int row = 0; row < group.childCount(); ++row) {
            moved << group.child(row)->text(MovedColumn);
            QCOMPARE(ResultsWindow::entryOf(*group.child(row)), std::optional<std::size_t>(row));
        }
        QCOMPARE(moved, (QStringList { "/p/a1.jpg", "/p/a2.jpg", "/p/k.jpg", "/p/r.jpg" }));
        // Each row still names the file its own pair kept.
        QCOMPARE(group.child(0)->text(KeptColumn), QStringLiteral("/p/k.jpg"));
        QVERIFY(group.child(2)->isSelected());
        QCOMPARE(list.topLevelItem(1)->text(MovedColumn), QStringLiteral("/p/empty"));
        QSignalSpy activated(&results, &ResultsWindow::entryActivated);
        emit list.itemDoubleClicked(list.topLevelItem(1), 0);
        emit list.itemDoubleClicked(list.topLevelItem(0), 0);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.front().front().value<std::size_t>(), std::size_t { 4 });

        // A group the user closed stays closed as moves come in.
        list.topLevelItem(0)->setExpanded(false);
        moves.moved(pair("/p/a3.jpg", "/q/b.jpg", 3), TrashedItem { "/p/a3.jpg", {}, {} });
        results.addNewRows();
        QCOMPARE(list.topLevelItem(0)->childCount(), 5);
        QVERIFY(!list.topLevelItem(0)->isExpanded());

        results.groupedBox().setChecked(false);
        QCOMPARE(list.topLevelItemCount(), 6);
        QCOMPARE(list.topLevelItem(5)->text(MovedColumn), QStringLiteral("/p/a3.jpg"));
    }

    // "下見" moves nothing and lists what would go; "この通り実行" then runs the same search for
    // real, and each row says how it went: c.jpg changed in between, so it stayed.
    void previewThenCarryOut() {
        const TempFolder folder;
        const CopiedPhotos photos(folder);
        const std::string older = photos.photos + "/c.jpg";
        const std::string newer = photos.photos + "/d.jpg";
        varnock::testing::writeJpegFile(older, 64, 48, varnock::testing::patternPicture(2));
        std::filesystem::copy_file(older, newer);
        setLastWriteTime(older, CopiedPhotos::OLDER_TIME);
        AppState state;
        state.startFolders = { photos.photos };
        MainWindow window(state, g_flags, startJob, browseWithFolderDialog);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        clickButton(window.control(PREVIEW_BUTTON));
        waitForTheEnd(window);
        ResultsWindow& results = window.resultsWindow();
        QCOMPARE(results.list().topLevelItemCount(), 2);
        QStringList moved;
        for (const int row : { 0, 1 }) {
            QCOMPARE(cell(results, row, ResultColumn), QStringLiteral("移動予定"));
            moved << cell(results, row, MovedColumn);
        }
        moved.sort();
        QCOMPARE(moved, (QStringList { QString::fromStdString(photos.older),
                                       QString::fromStdString(older) }));
        QVERIFY(std::filesystem::exists(photos.older) && std::filesystem::exists(older));
        QVERIFY(!results.putBackAllButton().isEnabled());
        QVERIFY(results.carryOutButton().isVisible() && results.carryOutButton().isEnabled());

        // Another setting would be another search; back as it was, the preview holds again.
        clickButton(window.control(PASS_A_DELETE_SMALLER));
        QVERIFY(results.carryOutButton().isVisible() && !results.carryOutButton().isEnabled());
        clickButton(window.control(PASS_A_DELETE_OLDER));
        QVERIFY(results.carryOutButton().isEnabled());

        varnock::testing::writeJpegFile(older, 64, 48, varnock::testing::patternPicture(3));
        setLastWriteTime(older, CopiedPhotos::OLDER_TIME);
        clickButton(&results.carryOutButton());
        QTRY_VERIFY_WITH_TIMEOUT(!g_flags.busy, 60'000);
        QVERIFY(!results.carryOutButton().isVisible());
        QCOMPARE(results.list().topLevelItemCount(), 2);
        for (const int row : { 0, 1 }) {
            const bool isA =
                cell(results, row, MovedColumn) == QString::fromStdString(photos.older);
            // The window notices the end at its next look at the job.
            QTRY_COMPARE(cell(results, row, ResultColumn),
                         isA ? QStringLiteral("移動した")
                             : QStringLiteral("予定と違う: 移動しなかった"));
        }
        QVERIFY(!std::filesystem::exists(photos.older));
        QVERIFY(std::filesystem::exists(older) && std::filesystem::exists(newer));
        QVERIFY(results.putBackAllButton().isEnabled());
    }

    // Carrying out matches each real move to the planned row of its file and says where it
    // differed; a file the real run moved unplanned gets a row of its own.
    void carryOutSaysHowEachRowWent() {
        JobResults moves;
        const auto pair = [](const char* moved, const char* kept) {
            RecycleRequest request;
            request.path = moved;
            request.keptPath = kept;
            request.passNumber = 1;
            return request;
        };
        for (const char* moved : { "/p/a.jpg", "/p/c.jpg", "/p/e.jpg", "/p/n.jpg" })
            moves.planned(pair(moved, "/p/k.jpg"));
        moves.carriedOut(pair("/p/a.jpg", "/p/k.jpg"), TrashedItem { "/p/a.jpg", "/t/a.jpg", {} });
        moves.carriedOut(pair("/p/c.jpg", "/p/x.jpg"), TrashedItem { "/p/c.jpg", "/t/c.jpg", {} });
        moves.refusedInCarryOut(pair("/p/e.jpg", "/p/k.jpg"), "changed since it was compared");
        moves.carriedOut(pair("/p/g.jpg", "/p/k.jpg"), TrashedItem { "/p/g.jpg", "/t/g.jpg", {} });
        QVERIFY(moves.anyPlanned());
        moves.endCarryOut();
        QVERIFY(!moves.anyPlanned());
        ResultsWindow results(moves, noPutBack, nullptr);
        results.refresh();
        QStringList texts;
        for (int row = 0; row < results.list().topLevelItemCount(); ++row)
            texts << cell(results, row, ResultColumn);
        QCOMPARE(texts, (QStringList { "移動した", "予定と違う: 別のファイルを残して移動した",
                                       "予定と違う: 移動しなかった: changed since it was compared",
                                       "予定と違う: 移動しなかった", "予定外: 移動" }));
        // What went can go back, whether planned or not.
        QVERIFY(mayPutBack(moves.entries()[0]) && mayPutBack(moves.entries()[4]));
        QVERIFY(!mayPutBack(moves.entries()[3]));
    }

    // The status bar says at the end of the job what its catalogues could not take.
    void passedOverFilesInTheStatusBar() {
        const TempFolder folder;
        const CopiedPhotos photos(folder);
        std::filesystem::copy_file(photos.older, photos.photos + "/c.jpeg");
        folder.writeFile("photos/broken.jpg", "not a picture");
        const auto window = runSearch(photos);
        waitForTheEnd(*window);
        QCOMPARE(window->statusBar().passedOverText(),
                 QStringLiteral("読めない.jpg=1 .jpg以外の名前のJPEG=1 は対象外"));
    }

    void putBackRestoresBytesAndTime_data() {
        QTest::addColumn<bool>("all");
        QTest::newRow("元に戻す") << false;
        QTest::newRow("全部元に戻す") << true;
    }

    void putBackRestoresBytesAndTime() {
        QFETCH(bool, all);
        const TempFolder folder;
        const CopiedPhotos photos(folder);
        auto trash = std::make_unique<HeldTrash>();
        HeldTrash& held = *trash;
        held.open();
        const auto window = runSearch(photos, std::move(trash));
        waitForTheEnd(*window);
        ResultsWindow& results = window->resultsWindow();
        // Dates the folder cannot have, so that only a fresh read shows its own.
        window->folderLists().view(ListId::A).folderModel().setDates(0, "-", "-");
        // The folder went too; it is made again.
        std::filesystem::rename(photos.newer, folder.path() + "/kept.jpg");
        std::filesystem::remove(photos.photos);
        if (!all)
            results.list().topLevelItem(0)->setSelected(true);
        clickButton(all ? &results.putBackAllButton() : &results.putBackButton());
        // The job thread puts them back; the summary comes when the window has seen it end.
        QTRY_VERIFY(!results.summary().text().isEmpty());
        QVERIFY(held.putBackThread() != std::thread::id());
        QVERIFY(held.putBackThread() != std::this_thread::get_id());
        QCOMPARE(varnock::testing::readWholeFile(photos.older), photos.bytes);
        const auto stamp = statPath(photos.older);
        QVERIFY(stamp);
        QCOMPARE(stamp->lastWriteTime, CopiedPhotos::OLDER_TIME);
        QCOMPARE(cell(results, 0, ResultColumn), QStringLiteral("元に戻した"));
        QCOMPARE(results.summary().text(), QStringLiteral("元に戻した=1 戻せなかった=0"));
        // The folder the item went back to shows its new dates.
        const auto times = readFolderTimes(photos.photos);
        QVERIFY(times);
        const QAbstractItemModel& rows = *window->folderLists().view(ListId::A).model();
        QCOMPARE(rows.index(0, MODIFIED_COLUMN).data().toString(),
                 QString::fromStdString(formatDateText(times->lastWriteTime)));
        QVERIFY(rows.index(0, CREATED_COLUMN).data().toString() != QStringLiteral("-"));
        // Once back, nothing is left to put back.
        QVERIFY(!results.putBackAllButton().isEnabled());
        QVERIFY(!results.putBackButton().isEnabled());
        clickButton(&results.putBackAllButton());
        QCOMPARE(results.summary().text(), QStringLiteral("元に戻した=1 戻せなかった=0"));
    }

    void putBackNeverOverwrites() {
        const TempFolder folder;
        const CopiedPhotos photos(folder);
        const auto window = runSearch(photos);
        waitForTheEnd(*window);
        folder.writeFile("photos/a.jpg", "a new file");
        ResultsWindow& results = window->resultsWindow();
        clickButton(&results.putBackAllButton());
        QTRY_VERIFY(!results.summary().text().isEmpty());
        QCOMPARE(varnock::testing::readWholeFile(photos.older), std::string("a new file"));
        QCOMPARE(varnock::testing::readWholeFile(trashFolder() + "/a.jpg"), photos.bytes);
        QCOMPARE(cell(results, 0, ResultColumn),
                 QStringLiteral("戻せない: 元の場所に別のものがあります"));
        QCOMPARE(results.summary().text(), QStringLiteral("元に戻した=0 戻せなかった=1"));
    }

    // The file that went is shown from the trash, beside the one it matched.
    void doubleClickShowsThePair() {
        const TempFolder folder;
        const CopiedPhotos photos(folder);
        const auto window = runSearch(photos);
        waitForTheEnd(*window);
        window->viewer().hide();
        window->progress().releaseViewerBitmaps();
        QVERIFY(QTest::qWaitForWindowExposed(&window->resultsWindow()));
        QTreeWidget& list = window->resultsWindow().list();
        const QRect row = list.visualItemRect(list.topLevelItem(0));
        QSignalSpy activated(&window->resultsWindow(), &ResultsWindow::entryActivated);
        // The double click comes after a first click, as the user gives it.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(activated.size(), 1);
        QVERIFY(window->viewer().isVisible());
        std::lock_guard lock(window->progress().bitmapMutex);
        QVERIFY(window->progress().leftBitmap && window->progress().rightBitmap);
        QCOMPARE(window->progress().leftPath, trashFolder() + "/a.jpg");
        QCOMPARE(window->progress().rightPath, photos.newer);
        // The line of the pass that moved it, though the pass between the lists ran last.
        const QString line =
            window->viewer().findChild<QLabel*>(QStringLiteral("statisticsLine"))->text();
        QVERIFY2(line.startsWith(
                     QStringLiteral("１．ロード=2 カウント=1 ヒットテスト=1 (w=64 h=48) avg1=")),
                 qPrintable(line));
    }
};

VARNOCK_GUI_TEST_MAIN(ProgressAndResultsTest)
#include "progress_and_results_test.moc"
