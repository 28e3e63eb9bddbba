#include "desktop/qt/app/main_window.h"
#include "desktop/qt/app/status_bar.h"
#include "desktop/qt/lists/folder_list_model.h"
#include "desktop/qt/viewer/match_viewer.h"
#include "desktop/shared/control_rows.h"
#include "gui_test_support.h"
#include "jpeg_writer.h"
#include "platform/text_format.h"
#include "temp_folder.h"

#include <QLabel>
#include <filesystem>

using namespace varnock;
using varnock::testing::clickButton;
using varnock::testing::TempFolder;

namespace {

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// The job thread may still be ending after it has cleared the busy flag.
JobFlags g_flags;

} // namespace

class SearchThroughWindowTest final : public QObject {
    Q_OBJECT

private slots:
    // One search with the defaults, driven through the window: the older of two copies goes to
    // the trash, the different picture and the newer copy stay.
    void searchWithTheDefaults() {
        const TempFolder folder;
        const std::string photos = folder.makeFolder("photos");
        const std::string older = photos + "/a.jpg";
        const std::string newer = photos + "/b.jpg";
        const std::string different = photos + "/c.jpg";
        varnock::testing::writeJpegFile(older, 64, 48, varnock::testing::patternPicture(1));
        folder.writeFile("photos/b.jpg", varnock::testing::readWholeFile(older));
        varnock::testing::writeJpegFile(different, 64, 48, varnock::testing::patternPicture(2));
        const std::string olderBytes = varnock::testing::readWholeFile(older);
        QCOMPARE(setLastWriteTime(older, FileTime::fromSeconds(1'600'000'000)),
                 SetTimeResult::Done);
        QCOMPARE(setLastWriteTime(newer, FileTime::fromSeconds(1'700'000'000)),
                 SetTimeResult::Done);

        AppState state;
        state.startFolders = { photos };
        MainWindow window(state, g_flags);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        clickButton(window.control(START_BUTTON));
        // The job waits for the window at its first call, so it cannot have ended yet.
        QVERIFY(g_flags.busy);
        QTRY_VERIFY_WITH_TIMEOUT(!g_flags.busy, 60'000);

        const auto line = [&](int id) { return qobject_cast<QLabel*>(window.control(id))->text(); };
        QCOMPARE(line(RESULT_LINE_A),
                 QStringLiteral("１．ロード=3 カウント=2 ヒットテスト=1 削除=1 失敗=0"));
        QCOMPARE(line(RESULT_LINE_B),
                 QStringLiteral("２．ロード=0 カウント=0 ヒットテスト=0 削除=0 失敗=0"));
        QCOMPARE(line(RESULT_LINE_AB),
                 QStringLiteral("３．ロード=3 カウント=0 ヒットテスト=0 削除=0 失敗=0"));
        QVERIFY(window.statusBar().partText(0).isEmpty());
        QCOMPARE(window.statusBar().partText(1), QStringLiteral("thread=0"));
        QCOMPARE(window.statusBar().part(1).palette().color(QPalette::WindowText),
                 QColor(Qt::black));

        QVERIFY(!exists(older));
        QVERIFY(exists(newer));
        QVERIFY(exists(different));
        const std::string trashed =
            std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/files/a.jpg";
        QCOMPARE(varnock::testing::readWholeFile(trashed), olderBytes);

        QVERIFY(window.viewer().isVisible());
        const auto times = readFolderTimes(photos);
        QVERIFY(times);
        QCOMPARE(window.folderLists()
                     .view(ListId::A)
                     .model()
                     ->index(0, MODIFIED_COLUMN)
                     .data()
                     .toString(),
                 QString::fromStdString(formatDateText(times->lastWriteTime)));
    }
};

VARNOCK_GUI_TEST_MAIN(SearchThroughWindowTest)
#include "search_through_window_test.moc"
