#include "desktop/qt/app/main_window.h"
#include "desktop/qt/app/program_look.h"
#include "desktop/qt/app/status_bar.h"
#include "desktop/qt/lists/folder_list_model.h"
#include "desktop/qt/viewer/match_viewer.h"
#include "desktop/qt/widgets/fitted_label.h"
#include "desktop/qt/widgets/wrapped_tool_tip.h"
#include "desktop/shared/control_rows.h"
#include "gui_test_support.h"
#include "temp_folder.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

using namespace varnock;
using varnock::testing::answerMessageBox;
using varnock::testing::clickButton;
using varnock::testing::TempFolder;

namespace {

constexpr const char* FIVE_DIGIT_LINE =
    "１．ロード=12345 カウント=12345 ヒットテスト=12345 削除=12345 失敗=12345";

// The tooltip a widget shows at a position as the user reads it, its lines read on as one text;
// empty when it shows none.
QString toolTipAt(QWidget& widget, QPoint position) {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, position, widget.mapToGlobal(position));
    QCoreApplication::sendEvent(&widget, &help);
    QTextDocument document;
    document.setHtml(QToolTip::text());
    return document.toPlainText().remove('\n');
}

int pixelSizeOf(const QFont& font) {
    return QFontInfo(font).pixelSize();
}

} // namespace

class ReadableTextsTest final : public QObject {
    Q_OBJECT

private:
    JobFlags m_flags;

    std::unique_ptr<MainWindow> makeWindow() {
        auto window = std::make_unique<MainWindow>(
            AppState {}, m_flags, [](std::unique_ptr<JobRequest>) { return JobStart::Started; });
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the main window was never shown");
        return window;
    }

    static FittedLabel& label(MainWindow& window, int id) {
        return *qobject_cast<FittedLabel*>(window.control(id));
    }

private slots:
    void initTestCase() { applyProgramLook(); }

    // Latin letters, digits and Japanese come from one family, which set-up installs.
    void oneFontFamilyForEveryText() {
        QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Noto Sans CJK JP"));
        const auto window = makeWindow();
        for (const int id : { RESULT_LINE_A, START_BUTTON, TOLERANCE_32 })
            QCOMPARE(QFontInfo(window->control(id)->font()).family(),
                     QFontInfo(QApplication::font()).family());
    }

    void resultLineAtWidth_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("elided");
        QTest::newRow("default width: whole, maybe smaller") << 900 << false;
        QTest::newRow("narrower: elided in the middle") << 500 << true;
    }

    // A result line never loses the end of its text: it shrinks to a legible size first, and
    // past that shows its middle elided and the whole line as its tooltip.
    void resultLineAtWidth() {
        QFETCH(int, windowWidth);
        QFETCH(bool, elided);
        const auto window = makeWindow();
        window->resize(windowWidth, 400);
        FittedLabel& line = label(*window, RESULT_LINE_A);
        line.setText(QString::fromUtf8(FIVE_DIGIT_LINE));
        const FittedLabel::Fit fit = line.fit();
        QVERIFY(pixelSizeOf(fit.font) >= MINIMUM_FITTED_PIXEL_SIZE);
        QCOMPARE(line.isElided(), elided);
        if (!elided) {
            QCOMPARE(fit.text, line.text());
            QVERIFY(toolTipAt(line, line.rect().center()).isEmpty());
            return;
        }
        QCOMPARE(pixelSizeOf(fit.font), MINIMUM_FITTED_PIXEL_SIZE);
        QVERIFY(fit.text.contains(QChar(0x2026)));
        QVERIFY(fit.text.startsWith(QStringLiteral("１．")));
        QVERIFY(fit.text.endsWith(QStringLiteral("12345")));
        QCOMPARE(toolTipAt(line, line.rect().center()), line.text());
    }

    // A short text keeps the font of the other controls.
    void shortTextKeepsItsFont() {
        const auto window = makeWindow();
        FittedLabel& line = label(*window, RESULT_LINE_B);
        line.setText(QStringLiteral("２．ロード=1 カウント=0"));
        QCOMPARE(pixelSizeOf(line.fit().font), pixelSizeOf(line.font()));
    }

    // The deletion text ends with the file; a long one keeps it visible, and its start.
    void statusTextKeepsTheFileName() {
        const auto window = makeWindow();
        window->resize(500, 400);
        const QString text =
            QStringLiteral("１．ロード=12 カウント=3 ヒットテスト=2 (w=640 h=480) "
                           "削除=1 /home/user/photos/2019/summer/holiday/IMG_0001.jpg");
        window->statusBar().setStatusText(text);
        auto& part = static_cast<FittedLabel&>(window->statusBar().part(0));
        QVERIFY(part.isElided());
        QCOMPARE(pixelSizeOf(part.fit().font), pixelSizeOf(part.font()));
        QVERIFY(part.fit().text.endsWith(QStringLiteral("IMG_0001.jpg")));
        QCOMPARE(toolTipAt(part, part.rect().center()), text);
    }

    // Tooltips wrap at 400 pixels: after the line's last separator where it has one, else
    // within a name, and a line ends early only at a separator.
    void toolTipLinesWrapAt400Pixels_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("fits") << "/photos/2019/IMG_0001.jpg";
        QTest::newRow("a long path")
            << "/home/user/pictures/2012/summer holiday/the coast/day three/evening at the "
               "harbour/a walk along the pier/IMG_20120812_193001.jpg";
        QTest::newRow("one long name") << QString(300, 'x');
        QTest::newRow("a long name after a separator") << "/photos/" + QString(300, 'x');
        QTest::newRow("Japanese") << "/写真/" + QString(80, QChar(0x5199)) + "/夏.jpg";
        QTest::newRow("outside the basic plane") << QStringLiteral("𠮷").repeated(120);
    }

    void toolTipLinesWrapAt400Pixels() {
        QFETCH(QString, text);
        const QFontMetrics metrics(QToolTip::font());
        const QStringList lines = toolTipLines(text);
        QCOMPARE(lines.join(QString()), text);
        QCOMPARE(lines.size() > 1, metrics.horizontalAdvance(text) > TOOL_TIP_MAX_WIDTH);
        for (qsizetype index = 0; index < lines.size(); ++index) {
            const QString& line = lines[index];
            QVERIFY2(metrics.horizontalAdvance(line) <= TOOL_TIP_MAX_WIDTH, qPrintable(line));
            QVERIFY(!line.isEmpty() && !line.back().isHighSurrogate());
            if (index + 1 == lines.size() || line.endsWith('/') || line.endsWith(' '))
                continue;
            QVERIFY2(!line.contains('/') && !line.contains(' '), qPrintable(line));
            const QString longer = line + lines[index + 1].left(1);
            QVERIFY(metrics.horizontalAdvance(longer) > TOOL_TIP_MAX_WIDTH);
        }
    }

    // With room for the counters and the file name, a long path gives up its middle, or its
    // start, and the counters stay whole.
    void statusTextKeepsItsCounters_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shownEnd");
        QTest::newRow("the middle of the path goes")
            << "/home/user/photos/2019/summer holiday/the coast/day three/the harbour at "
               "night/backup/phone/DCIM/Camera/IMG_20190812_193001.jpg"
            << "/IMG_20190812_193001.jpg";
        QTest::newRow("a long file name: the path's start goes")
            << "/home/user/photos/" + QString(40, 'n') + ".jpg"
            << "/" + QString(40, 'n') + ".jpg";
    }

    void statusTextKeepsItsCounters() {
        QFETCH(QString, path);
        QFETCH(QString, shownEnd);
        const auto window = makeWindow();
        const QString counters = QStringLiteral(
            "１．ロード=48213 カウント=48213 ヒットテスト=31877 (w=4032 h=3024) 削除=12904 ");
        window->statusBar().setStatusText(counters + path);
        auto& part = static_cast<FittedLabel&>(window->statusBar().part(0));
        QVERIFY(part.isElided());
        QVERIFY2(part.fit().text.startsWith(counters), qPrintable(part.fit().text));
        QVERIFY2(part.fit().text.endsWith(shownEnd), qPrintable(part.fit().text));
        QVERIFY(part.fit().text.contains(QChar(0x2026)));
    }

    // A folder too long for its column shows its end; the tooltip names it whole.
    void longFolderRow() {
        const TempFolder folder;
        const std::string path =
            folder.makeFolder("a folder with a long name/and another one below it/<2019> & more");
        const auto window = makeWindow();
        window->folderLists().addFolderRow(ListId::A, path, ShowRow::No);
        FolderListView& view = window->folderLists().view(ListId::A);
        view.setColumnWidth(FOLDER_COLUMN, 200);
        QCOMPARE(view.textElideMode(), Qt::ElideMiddle);
        const QRect cell = view.visualRect(view.model()->index(0, FOLDER_COLUMN));
        QCOMPARE(toolTipAt(*view.viewport(), cell.center()), QString::fromStdString(path));
        QCOMPARE(QToolTip::text(), wrappedToolTip(QString::fromStdString(path)));
    }

    // The caption of every message box fits beside the window manager's buttons.
    void messageBoxesFitTheirCaptions_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("icon");
        QTest::newRow("busy") << EXIT_BUTTON << false;
        QTest::newRow("バージョン情報") << ABOUT_BUTTON << true;
    }

    void messageBoxesFitTheirCaptions() {
        QFETCH(int, button);
        QFETCH(bool, icon);
        const auto window = makeWindow();
        m_flags.busy = button == EXIT_BUTTON;
        const auto seen = answerMessageBox([&] { clickButton(window->control(button)); });
        m_flags.busy = false;
        QVERIFY(seen);
        QFont titleFont = QApplication::font();
        titleFont.setBold(true);
        const QFontMetrics title(titleFont);
        // An icon and three buttons of about a title's height each, and some padding.
        QVERIFY2(seen->width >= title.horizontalAdvance(seen->caption) + 5 * title.height(),
                 qPrintable(QString::number(seen->width)));
        QCOMPARE(seen->hasIcon, icon);
    }

    void theProgramsIconOnEveryWindow() {
        QVERIFY(!programIcon().pixmap(32).isNull());
        const auto window = makeWindow();
        QVERIFY(!window->windowIcon().pixmap(32).isNull());
        QVERIFY(!window->viewer().windowIcon().pixmap(32).isNull());
    }
};

VARNOCK_GUI_TEST_MAIN(ReadableTextsTest)
#include "readable_texts_test.moc"
