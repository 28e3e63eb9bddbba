#include "desktop/qt/app/main_window.h"
#include "desktop/qt/app/results_window.h"
#include "desktop/qt/app/status_bar.h"
#include "desktop/qt/lists/context_menu.h"
#include "desktop/shared/folder_date_texts.h"
#include "jobs/maintenance_jobs.h"
#include "temp_folder.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace varnock;
using varnock::testing::TempFolder;

namespace {

// A desktop of the test's own: its XDG folders hold two applications registered for folders and
// nothing else, both started as the recording stub, so the tests see no application of the
// machine's and start none.
struct TestDesktop {
    std::string stub;    // records its arguments, each ended by a NUL, in a file of its own
    std::string records; // where the stub's records appear, one file per start
};

const TestDesktop* testDesktop = nullptr;

constexpr const char* DEFAULT_APPLICATION = "Varnock Test Files";
constexpr const char* OTHER_APPLICATION = "Another Viewer";

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TestDesktop makeTestDesktop(const TempFolder& root) {
    TestDesktop desktop { root.file("stub"), root.makeFolder("records") };
    writeText(desktop.stub, "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"" + desktop.records +
                                "/.$$\" && mv \"" + desktop.records + "/.$$\" \"" +
                                desktop.records + "/$$\"\n");
    chmod(desktop.stub.c_str(), 0755);
    const std::string applications = root.makeFolder("data/applications");
    for (const auto& [file, name] :
         { std::pair { "varnock-test-files.desktop", DEFAULT_APPLICATION },
           std::pair { "varnock-another-viewer.desktop", OTHER_APPLICATION } }) {
        writeText(applications + "/" + file,
                  std::string("[Desktop Entry]\nType=Application\nName=") + name +
                      "\nExec=" + desktop.stub + " %f\nMimeType=inode/directory;\n");
    }
    // What update-desktop-database writes, and where GIO looks up the applications of a type.
    writeText(applications + "/mimeinfo.cache",
              "[MIME Cache]\ninode/directory=varnock-test-files.desktop;"
              "varnock-another-viewer.desktop;\n");
    writeText(root.makeFolder("config") + "/mimeapps.list",
              "[Default Applications]\ninode/directory=varnock-test-files.desktop\n");
    setenv("XDG_DATA_HOME", root.file("data").c_str(), 1);
    setenv("XDG_DATA_DIRS", root.makeFolder("data-dirs").c_str(), 1);
    setenv("XDG_CONFIG_HOME", root.file("config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", root.makeFolder("config-dirs").c_str(), 1);
    return desktop;
}

// The argument lists of every start of the stub so far, in no particular order.
QList<QList<QByteArray>> stubRecords() {
    QList<QList<QByteArray>> records;
    for (const auto& entry : std::filesystem::directory_iterator(testDesktop->records)) {
        if (entry.path().filename().string().starts_with('.'))
            continue;
        const std::string bytes = varnock::testing::readWholeFile(entry.path());
        QList<QByteArray> arguments = QByteArray::fromStdString(bytes).split('\0');
        arguments.removeLast(); // after the last terminator
        records << arguments;
    }
    std::sort(records.begin(), records.end());
    return records;
}

void clearStubRecords() {
    for (const auto& entry : std::filesystem::directory_iterator(testDesktop->records))
        std::filesystem::remove(entry.path());
}

QByteArray bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

// A folder job by the name varnock-cli gives it.
const char* jobName(MaintenanceKind kind) {
    switch (kind) {
    case MaintenanceKind::DeleteEmptySubfolders:
        return "empty-subfolders";
    case MaintenanceKind::FolderCreatedOldest:
        return "created-oldest";
    case MaintenanceKind::FolderModifiedNewest:
        break;
    }
    return "modified-newest";
}

QString pendingText(const ListContextMenu& menu) {
    const auto list = menu.pendingList();
    return !list                ? QStringLiteral("-")
           : *list == ListId::A ? QStringLiteral("A")
                                : QStringLiteral("B");
}

// Records what the menu asks of the desktop, with the list pending at that moment.
class RecordingShell final : public DesktopShell {
public:
    const ListContextMenu* menu { nullptr };
    std::vector<FolderApplication> applications;
    QStringList calls;

    ShellResult openFolder(const std::string& folder) override { return record("open " + folder); }
    std::vector<FolderApplication> folderApplications() override {
        record("applications");
        return applications;
    }
    ShellResult openFolderWith(const std::string& id, const std::string& folder) override {
        return record("open with " + id + " " + folder);
    }
    ShellResult startDetached(const std::string& program,
                              const std::vector<std::string>& arguments) override {
        std::string call = "start " + program;
        for (const std::string& argument : arguments)
            call += " [" + argument + "]";
        return record(call);
    }

private:
    ShellResult record(const std::string& call) {
        calls << QString::fromStdString(call) + " pending=" + pendingText(*menu);
        return { true, {} };
    }
};

// Answers each menu that opens while it lives, in turn: chooses the entry with the next text, or
// closes the menu when the texts are used up or the text is empty. Notes every menu's entries,
// a separator as "-", a greyed entry in brackets.
class MenuAnswers final {
public:
    explicit MenuAnswers(QStringList choices = {}) : m_choices(std::move(choices)) {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { answer(); });
        m_poll.start();
    }

    QList<QStringList> seen;

private:
    void answer() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu == m_answered)
            return;
        m_answered = menu;
        QStringList entries;
        QAction* chosen = nullptr;
        const QString choice = m_choices.isEmpty() ? QString() : m_choices.takeFirst();
        for (QAction* action : menu->actions()) {
            const QString text = action->isSeparator() ? QStringLiteral("-") : action->text();
            entries << (action->isEnabled() ? text : "[" + text + "]");
            if (!choice.isEmpty() && action->text() == choice)
                chosen = action;
        }
        seen << entries;
        if (!chosen) {
            menu->close();
            return;
        }
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    QStringList m_choices;
    QPointer<QMenu> m_answered;
    QTimer m_poll;
};

// Right-clicks the list as the user does: on a row, which selects it, or where no row is.
void rightClick(FolderListView& view, std::optional<int> row) {
    QWidget* viewport = view.viewport();
    QPoint where(5, viewport->height() - 5);
    if (row) {
        where = view.visualRect(view.model()->index(*row, FOLDER_COLUMN)).center();
        QTest::mouseClick(viewport, Qt::RightButton, {}, where);
    }
    QContextMenuEvent event(QContextMenuEvent::Mouse, where, viewport->mapToGlobal(where));
    QApplication::sendEvent(viewport, &event);
}

void setLastWriteTime(const std::string& path, std::time_t seconds) {
    const timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

const QStringList ROW_ENTRIES { "フォルダ", "削除", "全削除" };
const QStringList FOLDER_ENTRIES { "-",          "開く",
                                   "親開く",     "作成日最古",
                                   "更新日最新", "空サブフォルダ削除",
                                   "-",          "コンテキストメニュー",
                                   "-" };
const QStringList TOOL_ENTRIES { "Zumbrel開く", "全Zumbrel開く", "Pexilo開く", "全Pexilo開く",
                                 "Torvane開く", "Mislow開く",    "Quadrel開く" };

QStringList expectedEntries(ListId list, const QStringList& tools) {
    return ROW_ENTRIES + QStringList { list == ListId::A ? "Ｂに移動" : "Ａに移動" } +
           FOLDER_ENTRIES + tools;
}

} // namespace

Q_DECLARE_METATYPE(ListId)

class ContextMenuTest final : public QObject {
    Q_OBJECT

private:
    // The menu on lists of a window of its own, with a recording desktop and job runner.
    struct Bench {
        QWidget window;
        JobFlags flags;
        QStringList browsed;
        QStringList jobs;
        RecordingShell shell;
        std::unique_ptr<FolderLists> lists;
        std::unique_ptr<ListContextMenu> menu;

        explicit Bench(const ToolPaths& tools) {
            window.resize(900, 400);
            lists = std::make_unique<FolderLists>(
                window, flags, [this](QWidget*, const std::string& initialFolder) {
                    browsed << QString::fromStdString("browse [" + initialFolder + "]");
                    return std::nullopt;
                });
            lists->view(ListId::A).setGeometry(0, 0, 900, 180);
            lists->view(ListId::B).setGeometry(0, 180, 900, 180);
            menu = std::make_unique<ListContextMenu>(
                *lists, flags, tools, shell,
                [this](MaintenanceKind kind, const std::string& folder, ListId list) {
                    jobs << QString("job %1 %2 list=%3 pending=%4")
                                .arg(QString::fromUtf8(jobName(kind)))
                                .arg(QString::fromStdString(folder))
                                .arg(list == ListId::A ? "A" : "B")
                                .arg(pendingText(*menu));
                },
                window);
            shell.menu = menu.get();
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                qFatal("the window was never shown");
        }

        FolderListView& view(ListId list) { return lists->view(list); }

        void addRows(ListId list, const std::vector<std::string>& folders) {
            for (const std::string& folder : folders)
                lists->addFolderRow(list, folder, ShowRow::No);
            view(list).selectionModel()->clearSelection();
        }

        // Every call the menu made, in order.
        QStringList calls() const { return browsed + jobs + shell.calls; }
    };

    std::unique_ptr<TempFolder> m_folder;
    JobFlags m_windowFlags;

    // Every tool present, all of them the recording stub.
    static ToolPaths allTools() {
        ToolPaths tools;
        tools.fill(testDesktop->stub);
        return tools;
    }

    std::unique_ptr<MainWindow> makeWindow(const AppState& state = {}) {
        auto window = std::make_unique<MainWindow>(state, m_windowFlags);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the main window was never shown");
        return window;
    }

private slots:
    void init() {
        m_folder = std::make_unique<TempFolder>();
        clearStubRecords();
    }

    void cleanup() {
        // A job thread still talks to its window until it ends.
        QTRY_VERIFY(!m_windowFlags.busy);
    }

    void entries_data() {
        QTest::addColumn<ListId>("list");
        QTest::addColumn<QList<int>>("present"); // CompanionTool values
        QTest::addColumn<QStringList>("expected");
        const QList<int> every { 0, 1, 2, 3, 4 };
        for (const ListId list : { ListId::A, ListId::B }) {
            const char* name = list == ListId::A ? "A" : "B";
            QTest::addRow("%s, no tool", name)
                << list << QList<int> {} << expectedEntries(list, {});
            QTest::addRow("%s, every tool", name)
                << list << every << expectedEntries(list, TOOL_ENTRIES);
        }
        QTest::newRow("A, Pexilo alone")
            << ListId::A << QList<int> { static_cast<int>(CompanionTool::Pexilo) }
            << expectedEntries(ListId::A, { "Pexilo開く", "全Pexilo開く" });
        QTest::newRow("B, Mislow alone")
            << ListId::B << QList<int> { static_cast<int>(CompanionTool::Mislow) }
            << expectedEntries(ListId::B, { "Mislow開く" });
    }

    void entries() {
        QFETCH(ListId, list);
        QFETCH(QList<int>, present);
        QFETCH(QStringList, expected);
        ToolPaths tools;
        for (const int tool : present)
            tools[static_cast<std::size_t>(tool)] = testDesktop->stub;
        Bench bench(tools);
        MenuAnswers answers;
        rightClick(bench.view(list), std::nullopt);
        QCOMPARE(answers.seen, QList<QStringList> { expected });
        // Three separators in every case, so that a menu without tools ends with one.
        QCOMPARE(expected.count("-"), 3);
        if (present.isEmpty()) {
            QCOMPARE(expected.size(), 13);
            QCOMPARE(expected.last(), "-");
        }
        if (present.size() == 5)
            QCOMPARE(expected.size(), 20);
        QCOMPARE(bench.calls(), QStringList {});
        QCOMPARE(bench.menu->pendingList(), std::nullopt);
    }

    void greyedWhileBusy() {
        Bench bench(allTools());
        bench.flags.busy = true;
        MenuAnswers answers;
        rightClick(bench.view(ListId::A), std::nullopt);
        const QStringList greyed {
            "[フォルダ]",   "[削除]",
            "[全削除]",     "[Ｂに移動]",
            "[-]",          "開く",
            "親開く",       "[作成日最古]",
            "[更新日最新]", "[空サブフォルダ削除]",
            "[-]",          "[コンテキストメニュー]",
            "[-]",
        };
        QCOMPARE(answers.seen, QList<QStringList> { greyed + TOOL_ENTRIES });
    }

    // Which row each single-row entry acts on, with the list it reads as pending meanwhile.
    void singleRowCommands_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("selected"); // -1: none
        QTest::addColumn<QString>("call"); // %1: the folder acted on; empty: nothing happens
        const QString tool = QString::fromStdString(testDesktop->stub);
        const QList<std::pair<const char*, QString>> commands {
            { "開く", "open %1 pending=B" },
            { "作成日最古", "job created-oldest %1 list=B pending=B" },
            { "更新日最新", "job modified-newest %1 list=B pending=B" },
            { "空サブフォルダ削除", "job empty-subfolders %1 list=B pending=B" },
            { "コンテキストメニュー", "applications pending=B" },
            { "Zumbrel開く", "start " + tool + " [%1] [1] pending=B" },
            { "Pexilo開く", "start " + tool + " [%1] [1] pending=B" },
            { "Torvane開く", "start " + tool + " [%1] [1] pending=B" },
            { "Mislow開く", "start " + tool + " [%1] [1] pending=B" },
            { "Quadrel開く", "start " + tool + " [%1] [1] pending=B" },
        };
        for (const auto& [entry, call] : commands) {
            QTest::addRow("%s, one row not selected", entry) << entry << 1 << -1 << call;
            QTest::addRow("%s, second of two selected", entry) << entry << 2 << 1 << call;
            QTest::addRow("%s, two rows none selected", entry) << entry << 2 << -1 << QString();
        }
    }

    void singleRowCommands() {
        QFETCH(QString, entry);
        QFETCH(int, rows);
        QFETCH(int, selected);
        QFETCH(QString, call);
        Bench bench(allTools());
        const std::vector<std::string> folders { m_folder->makeFolder("first"),
                                                 m_folder->makeFolder("second") };
        bench.addRows(ListId::B, { folders.begin(), folders.begin() + rows });
        std::optional<int> clicked;
        if (selected >= 0)
            clicked = selected;
        MenuAnswers answers({ entry });
        rightClick(bench.view(ListId::B), clicked);
        const std::string actedOn = folders[static_cast<std::size_t>(std::max(selected, 0))];
        const QStringList expected =
            call.isEmpty() ? QStringList {}
                           : QStringList { call.arg(QString::fromStdString(actedOn)) };
        QCOMPARE(bench.calls(), expected);
        QCOMPARE(bench.menu->pendingList(), std::nullopt);
    }

    // The row entries reach the list operations on the list the menu was opened on.
    void rowEntries() {
        Bench bench(ToolPaths {});
        const std::string first = m_folder->makeFolder("first");
        const std::string second = m_folder->makeFolder("second");
        bench.addRows(ListId::A, { first, second });
        MenuAnswers answers({ "フォルダ", "Ｂに移動", "削除", "全削除" });
        rightClick(bench.view(ListId::A), std::nullopt);
        // Without a command row the browser opens without a folder.
        QCOMPARE(bench.browsed, QStringList { "browse []" });
        rightClick(bench.view(ListId::A), 1);
        QCOMPARE(bench.lists->rowCount(ListId::B), 1);
        QCOMPARE(bench.lists->folderRow(ListId::B, 0).folder, second);
        rightClick(bench.view(ListId::A), 0);
        QCOMPARE(bench.lists->rowCount(ListId::A), 0);
        rightClick(bench.view(ListId::B), std::nullopt);
        QCOMPARE(bench.lists->rowCount(ListId::B), 0);
        QCOMPARE(answers.seen.size(), 4);
    }

    // One start per row from the first to the last, ticked or not, none selected.
    void everyRowLaunch_data() {
        QTest::addColumn<QString>("entry");
        QTest::addRow("全Zumbrel開く") << QStringLiteral("全Zumbrel開く");
        QTest::addRow("全Pexilo開く") << QStringLiteral("全Pexilo開く");
    }

    void everyRowLaunch() {
        QFETCH(QString, entry);
        Bench bench(allTools());
        MenuAnswers answers({ entry, entry });
        rightClick(bench.view(ListId::A), std::nullopt);
        QCOMPARE(bench.calls(), QStringList {});
        const std::vector<std::string> folders { m_folder->makeFolder("c"),
                                                 m_folder->makeFolder("a"),
                                                 m_folder->makeFolder("b") };
        bench.addRows(ListId::A, folders);
        FolderListModel& model = bench.view(ListId::A).folderModel();
        model.setData(model.index(1, FOLDER_COLUMN), Qt::Unchecked, Qt::CheckStateRole);
        rightClick(bench.view(ListId::A), std::nullopt);
        QStringList expected;
        for (const std::string& folder : folders)
            expected << QString::fromStdString("start " + testDesktop->stub + " [" + folder +
                                               "] [1] pending=A");
        QCOMPARE(bench.calls(), expected);
    }

    void rootAndTrailingSeparator_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("call");
        // %1: the test's temporary folder, which holds the folder "photos".
        const QString tool = QString::fromStdString("start " + testDesktop->stub);
        const QString folder = QStringLiteral("%1/photos");
        const QString parent = QStringLiteral("%1");
        QTest::newRow("root to a tool") << "/"
                                        << "Zumbrel開く" << tool + " [/] [1] pending=A";
        QTest::newRow("root opened") << "/"
                                     << "開く"
                                     << "open / pending=A";
        QTest::newRow("root's parent is the root") << "/"
                                                   << "親開く"
                                                   << "open / pending=A";
        QTest::newRow("trailing separator to a tool")
            << folder + "/"
            << "Zumbrel開く" << tool + " [" + folder + "] [1] pending=A";
        QTest::newRow("two trailing separators to a tool")
            << folder + "//"
            << "全Zumbrel開く" << tool + " [" + folder + "] [1] pending=A";
        QTest::newRow("trailing separator opened") << folder + "/"
                                                   << "開く"
                                                   << "open " + folder + " pending=A";
        QTest::newRow("parent of a folder with a trailing separator")
            << folder + "/"
            << "親開く"
            << "open " + parent + " pending=A";
    }

    void rootAndTrailingSeparator() {
        QFETCH(QString, row);
        QFETCH(QString, entry);
        QFETCH(QString, call);
        m_folder->makeFolder("photos");
        const QString temporary = QString::fromStdString(m_folder->path());
        Bench bench(allTools());
        bench.addRows(ListId::A, { row.replace("%1", temporary).toStdString() });
        MenuAnswers answers({ entry });
        rightClick(bench.view(ListId::A), std::nullopt);
        QCOMPARE(bench.calls(), QStringList { call.replace("%1", temporary) });
    }

    // A tool gone since start-up is not started, and the status bar says so.
    void toolGoneSinceStartUp() {
        ToolPaths tools;
        const std::string gone = m_folder->writeFile("Zumbrel", "");
        tools[static_cast<std::size_t>(CompanionTool::Zumbrel)] = gone;
        Bench bench(tools);
        std::filesystem::remove(gone);
        bench.addRows(ListId::A, { m_folder->makeFolder("a"), m_folder->makeFolder("b") });
        QSignalSpy failures(bench.menu.get(), &ListContextMenu::actionFailed);
        MenuAnswers answers({ "全Zumbrel開く" });
        rightClick(bench.view(ListId::A), std::nullopt);
        QCOMPARE(bench.calls(), QStringList {});
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures.at(0).at(0).toString().startsWith(
            QString::fromStdString(launchFailedText(gone, "")).chopped(1)));
    }

    void missingFolderIsNotOpened() {
        Bench bench(ToolPaths {});
        const std::string missing = m_folder->file("gone");
        bench.addRows(ListId::A, { missing });
        QSignalSpy failures(bench.menu.get(), &ListContextMenu::actionFailed);
        MenuAnswers answers({ "開く", "コンテキストメニュー" });
        rightClick(bench.view(ListId::A), std::nullopt);
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.at(0).at(0).toString(),
                 QString::fromStdString(openFailedText(missing, "フォルダがありません")));
        // Nothing is found for it, so there is no menu of its own either.
        rightClick(bench.view(ListId::A), std::nullopt);
        QCOMPARE(answers.seen.size(), 2);
        QCOMPARE(bench.calls(), QStringList {});
    }

    void folderMenuOpensWithAnApplication() {
        Bench bench(ToolPaths {});
        bench.shell.applications = { { "files.desktop", "Files" }, { "ab.desktop", "A&B" } };
        const std::string folder = m_folder->makeFolder("photos");
        bench.addRows(ListId::A, { folder });
        MenuAnswers answers({ "コンテキストメニュー", "A&&Bで開く" });
        rightClick(bench.view(ListId::A), std::nullopt);
        QCOMPARE(answers.seen.size(), 2);
        QCOMPARE(answers.seen[1],
                 (QStringList { "Filesで開く", "A&&Bで開く", "-", "パスをコピー" }));
        QCOMPARE(bench.calls(),
                 (QStringList { "applications pending=A",
                                QString::fromStdString("open with ab.desktop " + folder) +
                                    " pending=A" }));
    }

    void folderMenuCopiesThePath_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("textIsPath");
        QTest::newRow("UTF-8 name") << QByteArray("写真 2012") << true;
        // Such a name has no text of its own, so the text is its URI.
        QTest::newRow("name that is not UTF-8") << QByteArray("caf\xe9") << false;
    }

    void folderMenuCopiesThePath() {
        QFETCH(QByteArray, name);
        QFETCH(bool, textIsPath);
        Bench bench(ToolPaths {});
        const std::string folder = m_folder->makeFolder(name.toStdString());
        bench.addRows(ListId::A, { folder });
        MenuAnswers answers({ "コンテキストメニュー", "パスをコピー" });
        rightClick(bench.view(ListId::A), std::nullopt);
        QCOMPARE(answers.seen.size(), 2);
        QCOMPARE(answers.seen[1], QStringList { "パスをコピー" });
        const QMimeData& copied = *QGuiApplication::clipboard()->mimeData();
        const QByteArray uri = bytes(fileUri(folder));
        QVERIFY(uri.startsWith("file:///"));
        QCOMPARE(copied.data("text/uri-list"), uri + "\r\n");
        QCOMPARE(copied.text(), textIsPath ? QString::fromUtf8(folder) : QString::fromLatin1(uri));
    }

    // Kind 8 through the job runner: the folder takes its newest file's time and its row shows it.
    void modifiedNewestRefreshesTheRow() {
        const std::string folder = m_folder->makeFolder("photos");
        setLastWriteTime(m_folder->writeFile("photos/a.jpg", "a"), 1'000'000'000);
        setLastWriteTime(m_folder->writeFile("photos/deep/b.jpg", "b"), 1'100'000'000);
        const auto window = makeWindow();
        window->folderLists().addFolderRow(ListId::B, folder, ShowRow::No);
        window->folderLists().view(ListId::B).selectionModel()->clearSelection();
        const QString before =
            window->folderLists().view(ListId::B).model()->index(0, 1).data().toString();
        MenuAnswers answers({ "更新日最新" });
        rightClick(window->folderLists().view(ListId::B), std::nullopt);
        QTRY_VERIFY(!m_windowFlags.busy);
        const auto times = readFolderTimes(folder);
        QVERIFY(times);
        QCOMPARE(times->lastWriteTime, FileTime::fromSeconds(1'100'000'000));
        const QString after =
            window->folderLists().view(ListId::B).model()->index(0, 1).data().toString();
        QCOMPARE(after, QString::fromStdString(folderDateTexts(times).modified));
        QVERIFY(after != before);
    }

    void createdOldestSaysWhatItCannotDo() {
        if (canSetCreationTime())
            QSKIP("this file system sets creation times");
        const std::string folder = m_folder->makeFolder("photos");
        m_folder->writeFile("photos/a.jpg", "a");
        const auto window = makeWindow();
        window->folderLists().addFolderRow(ListId::A, folder, ShowRow::No);
        MenuAnswers answers({ "作成日最古" });
        rightClick(window->folderLists().view(ListId::A), std::nullopt);
        QTRY_VERIFY(!m_windowFlags.busy);
        QCOMPARE(window->statusBar().partText(0),
                 QString::fromUtf8(CREATION_TIME_UNSUPPORTED_TEXT.data(),
                                   CREATION_TIME_UNSUPPORTED_TEXT.size()));
    }

    void emptySubfoldersGoToTheTrash() {
        const std::string folder = m_folder->makeFolder("photos");
        m_folder->makeFolder("photos/empty/emptier");
        m_folder->writeFile("photos/kept/a.jpg", "a");
        const auto window = makeWindow();
        window->folderLists().addFolderRow(ListId::A, folder, ShowRow::No);
        MenuAnswers answers({ "空サブフォルダ削除" });
        rightClick(window->folderLists().view(ListId::A), std::nullopt);
        QTRY_VERIFY(!m_windowFlags.busy);
        QVERIFY(!std::filesystem::exists(folder + "/empty"));
        QVERIFY(std::filesystem::exists(folder + "/kept/a.jpg"));
        const auto times = readFolderTimes(folder);
        QCOMPARE(window->folderLists().view(ListId::A).model()->index(0, 1).data().toString(),
                 QString::fromStdString(folderDateTexts(times).modified));

        // Both folders are in the list of moves, the inner one first; putting them all back
        // makes the outer one first, so the inner one finds its place.
        ResultsWindow& results = window->resultsWindow();
        QTRY_VERIFY(results.isVisible());
        QCOMPARE(results.list().topLevelItemCount(), 2);
        for (const auto& [row, path] :
             { std::pair { 0, folder + "/empty/emptier" }, std::pair { 1, folder + "/empty" } }) {
            const QTreeWidgetItem* item = results.list().topLevelItem(row);
            QCOMPARE(item->text(PassColumn), QStringLiteral("空サブフォルダ削除"));
            QCOMPARE(item->text(MovedColumn), QString::fromStdString(path));
            QCOMPARE(item->text(ResultColumn), QStringLiteral("移動"));
        }
        results.putBackAllButton().click();
        QTRY_COMPARE(results.summary().text(), QStringLiteral("元に戻した=2 戻せなかった=0"));
        QVERIFY(std::filesystem::is_directory(folder + "/empty/emptier"));
    }

    // Through the desktop itself: the default folder application gets the folder's exact bytes.
    void openedByTheDesktopsFolderApplication() {
        const std::string folder = m_folder->makeFolder("caf\xe9 $(touch pwned); 'it\"s'");
        const auto window = makeWindow();
        window->folderLists().addFolderRow(ListId::A, folder + "/", ShowRow::No);
        MenuAnswers answers({ "開く" });
        rightClick(window->folderLists().view(ListId::A), std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(stubRecords().size(), 1, 10'000);
        QCOMPARE(stubRecords(), QList<QList<QByteArray>> { { bytes(folder) } });
        QVERIFY(!std::filesystem::exists("pwned"));
    }

    void folderMenuListsTheDesktopsApplications() {
        const std::string folder = m_folder->makeFolder("photos");
        const auto window = makeWindow();
        window->folderLists().addFolderRow(ListId::A, folder, ShowRow::No);
        const QString other = QString::fromStdString(openWithText(OTHER_APPLICATION));
        MenuAnswers answers({ "コンテキストメニュー", other });
        rightClick(window->folderLists().view(ListId::A), std::nullopt);
        QCOMPARE(answers.seen.size(), 2);
        QCOMPARE(answers.seen[1],
                 (QStringList { QString::fromStdString(openWithText(DEFAULT_APPLICATION)), other,
                                "-", "パスをコピー" }));
        QTRY_COMPARE_WITH_TIMEOUT(stubRecords().size(), 1, 10'000);
        QCOMPARE(stubRecords(), QList<QList<QByteArray>> { { bytes(folder) } });
    }

    // Each row's folder arrives whole as one argument, whatever it holds and however long it is,
    // and no started tool is left as a child of the program.
    void toolsGetTheFolderWhole() {
        const std::string longName(120, 'x');
        const std::vector<std::string> folders {
            m_folder->makeFolder("two  spaces; $(touch pwned) `touch pwned` 'q' \"d\""),
            m_folder->makeFolder("caf\xe9\xff"),
            m_folder->makeFolder(longName + "/" + longName + "/" + longName),
        };
        QVERIFY(folders[2].size() > 260);
        AppState state;
        state.toolPath[static_cast<std::size_t>(CompanionTool::Zumbrel)] = testDesktop->stub;
        const auto window = makeWindow(state);
        for (const std::string& folder : folders)
            window->folderLists().addFolderRow(ListId::A, folder + "/", ShowRow::No);
        MenuAnswers answers({ "全Zumbrel開く" });
        rightClick(window->folderLists().view(ListId::A), std::nullopt);
        const pid_t child = waitpid(-1, nullptr, WNOHANG);
        const int error = errno;
        QCOMPARE(child, -1);
        QCOMPARE(error, ECHILD);
        QTRY_COMPARE_WITH_TIMEOUT(stubRecords().size(), 3, 10'000);
        QList<QList<QByteArray>> expected;
        for (const std::string& folder : folders)
            expected << QList<QByteArray> { bytes(folder), "1" };
        std::sort(expected.begin(), expected.end());
        QCOMPARE(stubRecords(), expected);
        QVERIFY(!std::filesystem::exists("pwned"));
        QVERIFY(!std::filesystem::exists(folders[0] + "/pwned"));
    }

    void failureShowsInTheStatusBar() {
        const std::string missing = m_folder->file("gone");
        const auto window = makeWindow();
        window->folderLists().addFolderRow(ListId::A, missing, ShowRow::No);
        MenuAnswers answers({ "親開く", "開く" });
        rightClick(window->folderLists().view(ListId::A), std::nullopt);
        rightClick(window->folderLists().view(ListId::A), std::nullopt);
        QCOMPARE(window->statusBar().partText(0),
                 QString::fromStdString(openFailedText(missing, "フォルダがありません")));
        QTRY_COMPARE_WITH_TIMEOUT(stubRecords().size(), 1, 10'000);
        QCOMPARE(stubRecords(), QList<QList<QByteArray>> { { bytes(m_folder->path()) } });
    }
};

int main(int argc, char** argv) {
    // Set before GIO first reads the environment.
    const TempFolder desktopRoot;
    const TestDesktop desktop = makeTestDesktop(desktopRoot);
    testDesktop = &desktop;
    QApplication application(argc, argv);
    ContextMenuTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "context_menu_test.moc"
