#include "desktop/qt/app/main_window.h"
#include "desktop/qt/app/status_bar.h"
#include "desktop/qt/viewer/match_viewer.h"
#include "desktop/qt/widgets/qt_rect.h"
#include "desktop/shared/control_rows.h"
#include "desktop/shared/main_layout.h"
#include "gui_test_support.h"
#include "varnock_version.h"

#include <QAction>
#include <QLabel>
#include <QRadioButton>
#include <atomic>
#include <thread>
#include <vector>

using namespace varnock;
using varnock::testing::answerMessageBox;
using varnock::testing::clickButton;

namespace {

const std::vector<int> RADIO_IDS {
    TOLERANCE_32,        TOLERANCE_64,     TOLERANCE_96,        PASS_A_DELETE_OLDER,
    PASS_A_DELETE_NEWER, PASS_A_NOTHING,   PASS_B_DELETE_OLDER, PASS_B_DELETE_NEWER,
    PASS_B_NOTHING,      PASS_AB_DELETE_B, PASS_AB_DELETE_A,    PASS_AB_NOTHING,
};

} // namespace

class MainWindowTest final : public QObject {
    Q_OBJECT

private:
    JobFlags m_flags;
    std::vector<JobRequest> m_started;
    int m_browsed { 0 };

    std::unique_ptr<MainWindow> makeWindow() {
        m_flags.busy = false;
        m_flags.stop = false;
        m_flags.threadCount = 0;
        m_started.clear();
        m_browsed = 0;
        auto starter = [this](std::unique_ptr<JobRequest> request) {
            m_started.push_back(*request);
            return JobStart::Started;
        };
        auto browser = [this](QWidget*, const std::string&) -> std::optional<std::string> {
            ++m_browsed;
            return std::nullopt;
        };
        auto window = std::make_unique<MainWindow>(AppState {}, m_flags, starter, browser);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the main window was never shown");
        return window;
    }

    // A choice as a test column holds it.
    template <typename Choice> static int code(Choice choice) { return static_cast<int>(choice); }

    static QString textOf(const MainWindow& window, int id) {
        return qobject_cast<QLabel*>(window.control(id))->text();
    }

    static bool checked(const MainWindow& window, int id) {
        return qobject_cast<QAbstractButton*>(window.control(id))->isChecked();
    }

private slots:
    void layoutArithmetic_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("statusHeight");
        QTest::addColumn<int>("listHeight");
        QTest::addColumn<QList<int>>("rowTops");
        QTest::addColumn<int>("statusTop");
        QTest::newRow("884x362") << 884 << 362 << 20 << 106
                                 << QList<int> { 212, 238, 264, 290, 316 } << 342;
        // The odd pixel between the button row (ending at 342) and the status bar stays bare.
        QTest::newRow("884x363") << 884 << 363 << 20 << 106
                                 << QList<int> { 212, 238, 264, 290, 316 } << 343;
        QTest::newRow("minimum height")
            << 884 << 280 << 20 << 65 << QList<int> { 130, 156, 182, 208, 234 } << 260;
        // A minimised window reports a zero client area; nothing may become negative.
        QTest::newRow("zero client")
            << 0 << 0 << 20 << 0 << QList<int> { 0, 26, 52, 78, 104 } << -20;
    }

    void layoutArithmetic() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, statusHeight);
        QFETCH(int, listHeight);
        QFETCH(QList<int>, rowTops);
        QFETCH(int, statusTop);
        const MainLayout layout = computeMainLayout(width, height, statusHeight);
        QCOMPARE(layout.listHeight, listHeight);
        QCOMPARE(toQRect(layout.listA), QRect(0, 0, width, listHeight));
        QCOMPARE(toQRect(layout.listB), QRect(0, listHeight, width, listHeight));
        for (int row = 0; row < CONTROL_ROW_COUNT; ++row) {
            QCOMPARE(layout.rows[static_cast<std::size_t>(row)].top, rowTops[row]);
            QCOMPARE(layout.rows[static_cast<std::size_t>(row)].bottom, rowTops[row] + 26);
        }
        QCOMPARE(toQRect(layout.statusBar), QRect(0, statusTop, width, statusHeight));
    }

    void rowWidths_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("xs");
        QTest::addColumn<QList<int>>("widths");
        // Weights 2, 1, 1, 1, 3: each width truncated on its own, the row two pixels short.
        QTest::newRow("tolerance row across 884")
            << 0 << 884 << QList<int> { 0, 221, 331, 441, 551 }
            << QList<int> { 221, 110, 110, 110, 331 };
        // Weights 10, 5, 5, 5, 5, 18: the result line as wide as in the tolerance row's share.
        for (const int row : { 1, 2, 3 })
            QTest::addRow("policy row %d across 884", row)
                << row << 884 << QList<int> { 0, 184, 276, 368, 460, 552 }
                << QList<int> { 184, 92, 92, 92, 92, 331 };
        QTest::newRow("button row across 884")
            << 4 << 884 << QList<int> { 0, 110, 220, 330, 440, 550, 660, 770 }
            << QList<int>(8, 110);
    }

    void rowWidths() {
        QFETCH(int, row);
        QFETCH(int, width);
        QFETCH(QList<int>, xs);
        QFETCH(QList<int>, widths);
        const std::vector<ControlSpan> spans =
            layoutControlRow(CONTROL_ROWS[static_cast<std::size_t>(row)], width);
        QCOMPARE(static_cast<qsizetype>(spans.size()), xs.size());
        for (qsizetype index = 0; index < xs.size(); ++index) {
            QCOMPARE(spans[static_cast<std::size_t>(index)].x, xs[index]);
            QCOMPARE(spans[static_cast<std::size_t>(index)].width, widths[index]);
        }
    }

    void widgetsFollowTheLayout_data() {
        QTest::addColumn<QSize>("requested");
        QTest::newRow("884x362") << QSize(884, 362);
        QTest::newRow("884x363") << QSize(884, 363);
        QTest::newRow("wide") << QSize(1203, 651);
        QTest::newRow("below the minimum") << QSize(300, 100);
    }

    void widgetsFollowTheLayout() {
        QFETCH(QSize, requested);
        const auto window = makeWindow();
        window->resize(requested);
        const int statusHeight = window->statusHeight();
        const QSize client = window->size();
        QCOMPARE(client.width(), requested.width());
        QCOMPARE(client.height(), std::max(requested.height(), statusHeight + 260));
        const MainLayout layout = computeMainLayout(client.width(), client.height(), statusHeight);
        QCOMPARE(window->folderLists().view(ListId::A).geometry(), toQRect(layout.listA));
        QCOMPARE(window->folderLists().view(ListId::B).geometry(), toQRect(layout.listB));
        for (std::size_t row = 0; row < CONTROL_ROWS.size(); ++row) {
            const std::vector<ControlSpan> spans =
                layoutControlRow(CONTROL_ROWS[row], client.width());
            for (std::size_t index = 0; index < spans.size(); ++index) {
                const QRect expected(spans[index].x, layout.rows[row].top, spans[index].width,
                                     CONTROL_ROW_HEIGHT);
                QCOMPARE(window->control(CONTROL_ROWS[row][index].id)->geometry(), expected);
            }
        }
        QCOMPARE(window->statusBar().geometry(), toQRect(layout.statusBar));
        QCOMPARE(window->statusBar().part(1).geometry(),
                 QRect(client.width() - 90, 0, 90, statusHeight));
        QCOMPARE(window->statusBar().part(0).width(), client.width() - 90);
    }

    void defaultsAfterStart() {
        const auto window = makeWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("Varnock"));
        QCOMPARE(window->size(), QSize(900, 400));
        QCOMPARE(window->minimumSize(), QSize(0, window->statusHeight() + 260));
        const std::vector<int> selected { TOLERANCE_32, PASS_A_DELETE_OLDER, PASS_B_NOTHING,
                                          PASS_AB_DELETE_B };
        for (const int id : RADIO_IDS) {
            const bool expected = std::find(selected.begin(), selected.end(), id) != selected.end();
            QVERIFY2(checked(*window, id) == expected, qPrintable(QString::number(id)));
        }
        QCOMPARE(textOf(*window, FORMULA_TEXT),
                 QStringLiteral("⊿Ｒ＊⊿Ｒ＋⊿Ｇ＊⊿Ｇ＋⊿Ｂ＊⊿Ｂ　＜　３２＊３２＊３"));
        for (const int id : { RESULT_LINE_A, RESULT_LINE_B, RESULT_LINE_AB })
            QVERIFY(textOf(*window, id).isEmpty());
        for (const auto& row : CONTROL_ROWS) {
            for (const ControlSpec& spec : row) {
                if (spec.style == ControlStyle::StaticText)
                    continue;
                QCOMPARE(window->control(spec.id)->toolTip(), QString::fromUtf8(spec.text));
            }
        }
        QCOMPARE(window->folderLists().rowCount(ListId::A), 0);
        QCOMPARE(window->folderLists().rowCount(ListId::B), 0);
        QCOMPARE(window->progress().passNumber.load(), 0);
        QVERIFY(!window->viewer().isVisible());
    }

    void formulaText_data() {
        QTest::addColumn<int>("radio");
        QTest::addColumn<QString>("formula");
        QTest::newRow("64") << TOLERANCE_64
                            << QStringLiteral("⊿Ｒ＊⊿Ｒ＋⊿Ｇ＊⊿Ｇ＋⊿Ｂ＊⊿Ｂ　＜　６４＊６４＊３");
        QTest::newRow("96") << TOLERANCE_96
                            << QStringLiteral("⊿Ｒ＊⊿Ｒ＋⊿Ｇ＊⊿Ｇ＋⊿Ｂ＊⊿Ｂ　＜　９６＊９６＊３");
    }

    void formulaText() {
        QFETCH(int, radio);
        QFETCH(QString, formula);
        const auto window = makeWindow();
        clickButton(window->control(radio));
        QCOMPARE(textOf(*window, FORMULA_TEXT), formula);
        clickButton(window->control(TOLERANCE_32));
        QCOMPARE(textOf(*window, FORMULA_TEXT),
                 QStringLiteral("⊿Ｒ＊⊿Ｒ＋⊿Ｇ＊⊿Ｇ＋⊿Ｂ＊⊿Ｂ　＜　３２＊３２＊３"));
    }

    void startBuildsTheRequestFromTheRadios_data() {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("policyA");
        QTest::addColumn<int>("policyB");
        QTest::addColumn<int>("policyAB");
        QTest::newRow("defaults") << QList<int> {} << code(Tolerance::Within32)
                                  << code(InsidePolicy::DeleteOlder) << code(InsidePolicy::None)
                                  << code(BetweenPolicy::DeleteB);
        QTest::newRow("64, newer, older, A")
            << QList<int> { TOLERANCE_64, PASS_A_DELETE_NEWER, PASS_B_DELETE_OLDER,
                            PASS_AB_DELETE_A }
            << code(Tolerance::Within64) << code(InsidePolicy::DeleteNewer)
            << code(InsidePolicy::DeleteOlder) << code(BetweenPolicy::DeleteA);
        QTest::newRow("96, only pass 2")
            << QList<int> { TOLERANCE_96, PASS_A_NOTHING, PASS_B_DELETE_NEWER, PASS_AB_NOTHING }
            << code(Tolerance::Within96) << code(InsidePolicy::None)
            << code(InsidePolicy::DeleteNewer) << code(BetweenPolicy::None);
        QTest::newRow("smaller in every pass")
            << QList<int> { PASS_A_DELETE_SMALLER, PASS_B_DELETE_SMALLER, PASS_AB_DELETE_SMALLER }
            << code(Tolerance::Within32) << code(InsidePolicy::DeleteSmaller)
            << code(InsidePolicy::DeleteSmaller) << code(BetweenPolicy::DeleteSmaller);
        QTest::newRow("smaller, then back to older")
            << QList<int> { PASS_A_DELETE_SMALLER, PASS_A_DELETE_OLDER }
            << code(Tolerance::Within32) << code(InsidePolicy::DeleteOlder)
            << code(InsidePolicy::None) << code(BetweenPolicy::DeleteB);
    }

    void startBuildsTheRequestFromTheRadios() {
        QFETCH(QList<int>, clicks);
        QFETCH(int, threshold);
        QFETCH(int, policyA);
        QFETCH(int, policyB);
        QFETCH(int, policyAB);
        const auto window = makeWindow();
        for (const int id : clicks)
            clickButton(window->control(id));
        window->progress().passNumber = 3;
        clickButton(window->control(START_BUTTON));
        QCOMPARE(m_started.size(), std::size_t { 1 });
        const JobRequest& request = m_started.front();
        const auto* search = std::get_if<SearchRequest>(&request.work);
        QVERIFY(search);
        QCOMPARE(code(search->tolerance), threshold);
        QCOMPARE(code(search->policies.insideA), policyA);
        QCOMPARE(code(search->policies.insideB), policyB);
        QCOMPARE(code(search->policies.between), policyAB);
        QCOMPARE(request.flags, &m_flags);
        QCOMPARE(request.events, static_cast<JobEvents*>(window.get()));
        QCOMPARE(search->rows, static_cast<FolderRows*>(window.get()));
        QVERIFY(search->trash != nullptr);
        QCOMPARE(request.progress, &window->progress());
        QVERIFY(search->decoder != nullptr);
        QCOMPARE(window->progress().passNumber.load(), 0);
    }

    // What the last job left in the status bar is gone once the next one starts.
    void aStartedJobClearsTheLastJobsTexts() {
        const auto window = makeWindow();
        window->statusBar().setStatusText(QStringLiteral("３．ロード=2 カウント=2 ヒットテスト=1"));
        window->statusBar().setPassedOverText(
            QStringLiteral("リンク=1 マウントポイント=0 をたどらず"));
        clickButton(window->control(START_BUTTON));
        QCOMPARE(m_started.size(), std::size_t { 1 });
        QVERIFY(window->statusBar().partText(0).isEmpty());
        QVERIFY(window->statusBar().passedOverText().isEmpty());
        QCOMPARE(window->statusBar().part(0).width(), window->width() - THREAD_PART_WIDTH);
    }

    void nothingStartsWithEveryPassOnNothing() {
        const auto window = makeWindow();
        window->viewer().showViewerStatistics();
        window->progress().storePair(Bitmap::allocate(2, 2), "/a.jpg", Bitmap::allocate(2, 2),
                                     "/b.jpg");
        for (const int id : { PASS_A_NOTHING, PASS_B_NOTHING, PASS_AB_NOTHING })
            clickButton(window->control(id));
        clickButton(window->control(START_BUTTON));
        QVERIFY(m_started.empty());
        QVERIFY(!m_flags.busy);
        QVERIFY(!window->viewer().isVisible());
        QVERIFY(!window->progress().leftBitmap && !window->progress().rightBitmap);
        QCOMPARE(window->statusBar().partText(0),
                 QStringLiteral("開始できません: どのパスも「何もしない」です。"));
        // The next command clears the old notice.
        clickButton(window->control(TOLERANCE_64));
        QVERIFY(window->statusBar().partText(0).isEmpty());
    }

    void refusedWhileBusy_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("notice");
        const QString busy = QStringLiteral("Thread実行中です\n先に「中止」を押してください。");
        const QString notAdded =
            QStringLiteral("Thread実行中のため追加できません。先に「中止」を押してください。");
        QTest::newRow("終了") << EXIT_BUTTON << busy << QString();
        QTest::newRow("title-bar close") << 0 << busy << QString();
        QTest::newRow("開始") << START_BUTTON << QString()
                              << QStringLiteral("Thread実行中です 先に「中止」を押してください。");
        QTest::newRow("Ａフォルダ") << FOLDER_A_BUTTON << QString() << notAdded;
        QTest::newRow("Ｂフォルダ") << FOLDER_B_BUTTON << QString() << notAdded;
    }

    void refusedWhileBusy() {
        QFETCH(int, button);
        QFETCH(QString, message);
        QFETCH(QString, notice);
        const auto window = makeWindow();
        m_flags.busy = true;
        const auto seen = answerMessageBox([&] {
            if (button == 0)
                window->close();
            else
                clickButton(window->control(button));
        });
        QVERIFY(window->isVisible());
        QVERIFY(m_started.empty());
        QCOMPARE(m_browsed, 0);
        QCOMPARE(seen.has_value(), !message.isEmpty());
        if (seen) {
            QCOMPARE(seen->caption, QStringLiteral("Varnock"));
            QCOMPARE(seen->text, message);
        }
        QCOMPARE(window->statusBar().partText(0), notice);
        m_flags.busy = false;
        QVERIFY(window->close());
    }

    void stopSetsTheStopFlagWithoutAJob() {
        const auto window = makeWindow();
        clickButton(window->control(STOP_BUTTON));
        QVERIFY(m_flags.stop);
    }

    void aboutBox() {
        const auto window = makeWindow();
        const auto seen = answerMessageBox([&] { clickButton(window->control(ABOUT_BUTTON)); });
        QVERIFY(seen);
        QCOMPARE(seen->caption, QStringLiteral("バージョン情報"));
        QCOMPARE(seen->text, "Varnock\nVer " +
                                 QString::fromUtf8(VARNOCK_VERSION.data(), VARNOCK_VERSION.size()) +
                                 "\nRelease");
    }

    void popupShowsTheViewer_data() {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("ポップアップ button") << false;
        QTest::newRow("ポップアップ(&P) entry") << true;
    }

    void popupShowsTheViewer() {
        QFETCH(bool, fromMenu);
        const auto window = makeWindow();
        if (fromMenu) {
            const QList<QAction*> actions = window->actions();
            const auto entry = std::find_if(actions.begin(), actions.end(), [](QAction* action) {
                return action->text() == QStringLiteral("ポップアップ(&P)");
            });
            QVERIFY(entry != actions.end());
            QCOMPARE(window->contextMenuPolicy(), Qt::ActionsContextMenu);
            (*entry)->trigger();
        } else {
            clickButton(window->control(POPUP_COMMAND));
        }
        QVERIFY(window->viewer().isVisible());
        QVERIFY(window->close());
        QVERIFY(!window->viewer().isVisible());
    }

    // Tab goes through every control once, each folder list one stop however many rows it has
    // and each radio group one stop, on its checked button, so that Space there changes nothing.
    void tabOrder_data() {
        QTest::addColumn<QList<int>>("choices");
        QTest::newRow("defaults") << QList<int> {};
        QTest::newRow("other choices") << QList<int> { TOLERANCE_96, PASS_B_DELETE_NEWER };
    }

    void tabOrder() {
        QFETCH(QList<int>, choices);
        const auto window = makeWindow();
        for (const ListId list : { ListId::A, ListId::B }) {
            for (const char* name : { "/first", "/second" })
                window->folderLists().addFolderRow(list, name, ShowRow::No);
        }
        for (const int id : choices)
            clickButton(window->control(id));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QWidget* listA = &window->folderLists().view(ListId::A);
        QWidget* listB = &window->folderLists().view(ListId::B);
        const auto checkedOf = [&](std::initializer_list<int> group) {
            for (const int id : group) {
                if (checked(*window, id))
                    return window->control(id);
            }
            return static_cast<QWidget*>(nullptr);
        };
        QList<QWidget*> stops {
            listA,
            listB,
            checkedOf({ TOLERANCE_32, TOLERANCE_64, TOLERANCE_96 }),
            checkedOf({ PASS_A_DELETE_OLDER, PASS_A_DELETE_NEWER, PASS_A_NOTHING }),
            checkedOf({ PASS_B_DELETE_OLDER, PASS_B_DELETE_NEWER, PASS_B_NOTHING }),
            checkedOf({ PASS_AB_DELETE_B, PASS_AB_DELETE_A, PASS_AB_NOTHING })
        };
        for (const ControlSpec& spec : BUTTON_ROW)
            stops << window->control(spec.id);
        std::vector<bool> before;
        for (const int id : RADIO_IDS)
            before.push_back(checked(*window, id));

        listA->setFocus(Qt::OtherFocusReason);
        for (qsizetype step = 1; step <= stops.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* expected = stops[step % stops.size()];
            QVERIFY2(QApplication::focusWidget() == expected, qPrintable(QString::number(step)));
            if (qobject_cast<QRadioButton*>(expected))
                QTest::keyClick(expected, Qt::Key_Space);
        }
        for (qsizetype step = stops.size() - 1; step >= 0; --step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY2(QApplication::focusWidget() == stops[step], qPrintable(QString::number(step)));
        }
        std::vector<bool> after;
        for (const int id : RADIO_IDS)
            after.push_back(checked(*window, id));
        QCOMPARE(after, before);
    }

    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
    }

    void enterPressesTheFocusedButton() {
        QFETCH(int, key);
        const auto window = makeWindow();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QWidget* stop = window->control(STOP_BUTTON);
        stop->setFocus(Qt::TabFocusReason);
        QTest::keyClick(stop, static_cast<Qt::Key>(key));
        QVERIFY(m_flags.stop);
    }

    // The job thread's text reaches part 1 through a blocking call, red while a job thread runs.
    void threadTextFromAJobThread_data() {
        QTest::addColumn<int>("threadCount");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("running") << 1 << QColor(Qt::red);
        QTest::newRow("ended") << 0 << QColor(Qt::black);
    }

    void threadTextFromAJobThread() {
        QFETCH(int, threadCount);
        QFETCH(QColor, colour);
        const auto window = makeWindow();
        m_flags.threadCount = threadCount;
        const std::string text = "thread=" + std::to_string(threadCount);
        std::atomic<bool> served { false };
        std::thread job([&] {
            window->threadText(text);
            served = true;
        });
        QTRY_VERIFY(served);
        job.join();
        QCOMPARE(window->statusBar().partText(1), QString::fromStdString(text));
        QCOMPARE(window->statusBar().part(1).palette().color(QPalette::WindowText), colour);
    }
};

VARNOCK_GUI_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
