#include "desktop/qt/app/main_window.h"
#include "desktop/qt/app/program_look.h"
#include "desktop/qt/app/status_bar.h"
#include "desktop/qt/lists/folder_list_model.h"
#include "desktop/qt/viewer/match_viewer.h"
#include "desktop/qt/widgets/fitted_label.h"
#include "desktop/qt/widgets/program_translations.h"
#include "gui_test_support.h"
#include "platform/desktop_shell.h"
#include "texts/text_language.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <filesystem>

using namespace varnock;

namespace {

// The language the test expects, named by its ctest entry beside the locale it runs under.
TextLanguage expectedLanguage() {
    const char* expected = std::getenv("VARNOCK_EXPECTED_TEXTS");
    if (!expected ||
        (std::string_view(expected) != "English" && std::string_view(expected) != "Japanese"))
        qFatal("VARNOCK_EXPECTED_TEXTS must be English or Japanese");
    return std::string_view(expected) == "English" ? TextLanguage::English : TextLanguage::Japanese;
}

// The LANGUAGE of both ctest entries.
constexpr const char* USER_LANGUAGE = "de:en";

struct Texts {
    QString japanese;
    QString english;
};

QString expected(const Texts& texts) {
    return expectedLanguage() == TextLanguage::English ? texts.english : texts.japanese;
}

QStringList expected(std::initializer_list<Texts> list) {
    QStringList texts;
    for (const Texts& entry : list)
        texts << expected(entry);
    return texts;
}

QStringList actionTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

// The windows under the locale of the ctest entry: English texts under an English locale, the
// program's own Japanese ones under C.
class LanguageTextsTest final : public QObject {
    Q_OBJECT

private:
    JobFlags m_flags;

private slots:
    void initTestCase() {
        QCOMPARE(textLanguage(), expectedLanguage());
        installProgramTranslations(*QCoreApplication::instance());
    }

    void mainWindowTexts_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        const auto row = [](int id, const Texts& texts) {
            QTest::addRow("%d", id) << id << expected(texts);
        };
        row(1094, { "０．ピクセル許容差", "0. Pixel tolerance" });
        row(TOLERANCE_64, { "Ｄｉｆｆ＜６４", "Diff<64" });
        row(FORMULA_TEXT,
            { "⊿Ｒ＊⊿Ｒ＋⊿Ｇ＊⊿Ｇ＋⊿Ｂ＊⊿Ｂ　＜　３２＊３２＊３", "ΔR*ΔR+ΔG*ΔG+ΔB*ΔB < 32*32*3" });
        row(1088, { "１．Ａ内に類似のものがあった場合", "1. Similar pictures within A" });
        row(PASS_A_DELETE_NEWER, { "新しい方削除", "Delete newer" });
        row(PASS_AB_DELETE_B, { "Ｂの方削除", "Delete B's copy" });
        row(PASS_B_NOTHING, { "何もしない", "Do nothing" });
        row(PASS_AB_DELETE_SMALLER, { "小さい方削除", "Delete smaller" });
        row(FOLDER_A_BUTTON, { "Ａフォルダ", "A folder" });
        row(START_BUTTON, { "開始", "Start" });
        row(ABOUT_BUTTON, { "バージョン情報", "About" });
    }

    // Four choices share the room of three: at the usual width each shows its whole caption,
    // in a smaller font where it must, never one too small to read.
    void policyChoicesShowTheirWholeCaption() {
        // The program's font, for which the captions are measured; the other texts do not care.
        applyProgramLook();
        MainWindow window(AppState {}, m_flags);
        window.resize(900, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const int id : { PASS_A_DELETE_OLDER, PASS_A_DELETE_NEWER, PASS_A_NOTHING,
                              PASS_A_DELETE_SMALLER, PASS_AB_DELETE_B, PASS_AB_DELETE_A }) {
            const QWidget* radio = window.control(id);
            QVERIFY2(radio->sizeHint().width() <= radio->width(), qPrintable(QString::number(id)));
            QVERIFY(QFontInfo(radio->font()).pixelSize() >= MINIMUM_FITTED_PIXEL_SIZE);
        }
    }

    void mainWindowTexts() {
        QFETCH(int, id);
        QFETCH(QString, text);
        MainWindow window(AppState {}, m_flags);
        const QWidget* control = window.control(id);
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            QCOMPARE(label->text(), text);
            return;
        }
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        QCOMPARE(button->text(), text);
        QCOMPARE(button->toolTip(), text);
    }

    void formulaFollowsTheTolerance() {
        MainWindow window(AppState {}, m_flags);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        testing::clickButton(window.control(TOLERANCE_96));
        QCOMPARE(qobject_cast<QLabel*>(window.control(FORMULA_TEXT))->text(),
                 expected({ "⊿Ｒ＊⊿Ｒ＋⊿Ｇ＊⊿Ｇ＋⊿Ｂ＊⊿Ｂ　＜　９６＊９６＊３",
                            "ΔR*ΔR+ΔG*ΔG+ΔB*ΔB < 96*96*3" }));
    }

    void windowMenuAndColumnHeads() {
        MainWindow window(AppState {}, m_flags);
        QCOMPARE(window.actions().constFirst()->text(),
                 expected({ "ポップアップ(&P)", "&Pop-up" }));
        const FolderListModel model(ListId::B, nullptr);
        QStringList heads;
        for (int column = 0; column < model.columnCount(); ++column)
            heads << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(heads, expected({ { "[use] Group　B", "[use] Group B" },
                                   { "更新日", "Modified" },
                                   { "作成日", "Created" } }));
    }

    void nothingToDoNotice() {
        MainWindow window(AppState {}, m_flags);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const int id : { PASS_A_NOTHING, PASS_B_NOTHING, PASS_AB_NOTHING, START_BUTTON })
            testing::clickButton(window.control(id));
        QCOMPARE(window.statusBar().partText(0),
                 expected({ "開始できません: どのパスも「何もしない」です。",
                            "Cannot start: every pass is set to “Do nothing”." }));
    }

    void contextMenuTexts() {
        MainWindow window(AppState {}, m_flags);
        const std::unique_ptr<QMenu> menu = window.contextMenu().buildMenu(ListId::A);
        QCOMPARE(actionTexts(*menu), expected({
                                         { "フォルダ", "Add folder" },
                                         { "削除", "Remove" },
                                         { "全削除", "Remove all" },
                                         { "Ｂに移動", "Move to B" },
                                         { "-", "-" },
                                         { "開く", "Open" },
                                         { "親開く", "Open parent" },
                                         { "作成日最古", "Created = oldest file" },
                                         { "更新日最新", "Modified = newest file" },
                                         { "空サブフォルダ削除", "Delete empty subfolders" },
                                         { "-", "-" },
                                         { "コンテキストメニュー", "Context menu" },
                                         { "-", "-" },
                                     }));
    }

    void viewerTitleAndStatistics() {
        SearchProgress progress;
        progress.passNumber = 1;
        progress.loadedCount = 12;
        progress.comparedCount = 9;
        progress.hitCount = 2;
        progress.currentKey = makeSizeKey(640, 480);
        progress.lastMeanDelta = -5;
        progress.maxMeanDelta = 12;
        progress.lastMeanDistance = 3;
        progress.maxMeanDistance = 7;
        MatchViewer viewer(progress);
        viewer.showViewerStatistics();
        QCOMPARE(viewer.windowTitle(), expected({ "画像表示", "Picture view" }));
        QCOMPARE(
            viewer.findChild<QLabel*>(QStringLiteral("statisticsLine"))->text(),
            expected({ "１．ロード=12 カウント=9 ヒットテスト=2 (w=640 h=480) avg1=25/144 sum1=3/7",
                       "1. Loaded=12 Counted=9 Hits=2 (w=640 h=480) avg1=25/144 sum1=3/7" }));
    }

    // The program speaks its own language, but what it starts speaks the user's: the ctest entry's
    // LANGUAGE, which leaves its choice as it is.
    void startedProgramsGetTheUsersLanguage() {
        const testing::TempFolder temp;
        const std::string record = temp.file("language");
        GioDesktopShell shell;
        QVERIFY(shell
                    .startDetached("/bin/sh", { "-c",
                                                "printf %s \"$LANGUAGE\" > \"$0.part\" && "
                                                "mv \"$0.part\" \"$0\"",
                                                record })
                    .done);
        QTRY_VERIFY(std::filesystem::exists(record));
        QCOMPARE(testing::readWholeFile(record), std::string(USER_LANGUAGE));
    }

    // The folder browser and the buttons of message boxes are the toolkit's own.
    void toolkitTexts() {
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 expected({ "キャンセル", "Cancel" }));
    }
};

VARNOCK_GUI_TEST_MAIN(LanguageTextsTest)
#include "language_texts_test.moc"
