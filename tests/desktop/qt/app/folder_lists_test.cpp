#include "desktop/qt/app/main_window.h"
#include "desktop/qt/app/status_bar.h"
#include "desktop/qt/widgets/wrapped_tool_tip.h"
#include "desktop/shared/control_rows.h"
#include "desktop/shared/folder_date_texts.h"
#include "gui_test_support.h"
#include "platform/text_format.h"
#include "search/ticked_folder_dates.h"
#include "temp_folder.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <atomic>
#include <filesystem>
#include <thread>
#include <unistd.h>

using namespace varnock;
using varnock::testing::clickButton;
using varnock::testing::TempFolder;

namespace {

enum class ListOperation { Drop, RemoveSelected, RemoveAll, Move, Sort, Browse };

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

Q_DECLARE_METATYPE(ListOperation)

class FolderListsTest final : public QObject {
    Q_OBJECT

private:
    JobFlags m_flags;
    std::unique_ptr<TempFolder> m_folder;
    std::vector<std::string> m_initialFolders;
    std::optional<std::string> m_choice;

    std::unique_ptr<MainWindow> makeWindow(const AppState& state = {},
                                           FolderBrowser browser = nullptr) {
        if (!browser) {
            browser = [this](QWidget*, const std::string& initialFolder) {
                m_initialFolders.push_back(initialFolder);
                return m_choice;
            };
        }
        auto window = std::make_unique<MainWindow>(
            state, m_flags, [](std::unique_ptr<JobRequest>) { return JobStart::Started; }, browser);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the main window was never shown");
        return window;
    }

    std::string folder(const char* name) const { return m_folder->makeFolder(name); }

    static FolderListView& view(MainWindow& window, ListId list) {
        return window.folderLists().view(list);
    }

    static QString cell(MainWindow& window, ListId list, int row, int column) {
        return view(window, list).model()->index(row, column).data().toString();
    }

    static QStringList folders(MainWindow& window, ListId list) {
        QStringList texts;
        for (int row = 0; row < window.folderLists().rowCount(list); ++row)
            texts << cell(window, list, row, FOLDER_COLUMN);
        return texts;
    }

    static std::optional<int> selected(MainWindow& window, ListId list) {
        const QModelIndexList rows = view(window, list).selectionModel()->selectedRows();
        if (rows.isEmpty())
            return std::nullopt;
        return rows.constFirst().row();
    }

    static bool ticked(MainWindow& window, ListId list, int row) {
        return window.folderLists().folderRow(list, row).ticked;
    }

    static void select(MainWindow& window, ListId list, std::optional<int> row) {
        QItemSelectionModel& selection = *view(window, list).selectionModel();
        selection.clearSelection();
        if (row)
            view(window, list).selectRow(*row);
    }

    // A file manager's drag of the paths, offered as a move as file managers do on one disk. The
    // list must take it as a copy, so that the file manager never removes the originals.
    static void drop(MainWindow& window, ListId list, const std::vector<std::string>& paths) {
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls << QUrl::fromLocalFile(qText(path));
        dropUrls(window, list, urls);
    }

    static void dropUrls(MainWindow& window, ListId list, const QList<QUrl>& urls) {
        QMimeData mime;
        mime.setUrls(urls);
        QWidget* target = view(window, list).viewport();
        const QPoint where = target->rect().center();
        const Qt::DropActions offered = Qt::MoveAction | Qt::CopyAction | Qt::LinkAction;
        QDragEnterEvent enter(where, offered, &mime, Qt::LeftButton, {});
        enter.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QDragMoveEvent move(where, offered, &mime, Qt::LeftButton, {});
        move.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(target, &move);
        QCOMPARE(move.dropAction(), Qt::CopyAction);
        QDropEvent dropped(where, offered, &mime, Qt::LeftButton, {});
        dropped.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(target, &dropped);
        QCOMPARE(dropped.dropAction(), Qt::CopyAction);
    }

    static void clickHeader(MainWindow& window, ListId list, int column) {
        QHeaderView& header = *view(window, list).horizontalHeader();
        const QPoint where(header.sectionViewportPosition(column) + 10, header.height() / 2);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, where);
    }

    // Has a job thread run calls on the window, as a search does, while this thread serves them.
    static void fromJobThread(const std::function<void()>& calls) {
        std::atomic<bool> done { false };
        std::thread job([&] {
            calls();
            done = true;
        });
        QTRY_VERIFY(done);
        job.join();
    }

private slots:
    void init() {
        m_folder = std::make_unique<TempFolder>();
        m_flags.busy = false;
        m_initialFolders.clear();
        m_choice.reset();
    }

    void columns() {
        const auto window = makeWindow();
        const int scrollBar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        for (const auto& [list, first] :
             { std::pair { ListId::A, QStringLiteral("[use] Group　A") },
               std::pair { ListId::B, QStringLiteral("[use] Group　B") } }) {
            const QAbstractItemModel& model = *view(*window, list).model();
            QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), first);
            QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("更新日"));
            QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("作成日"));
            QCOMPARE(view(*window, list).columnWidth(0), 900 - 170 - 170 - scrollBar);
            QCOMPARE(view(*window, list).columnWidth(1), 170);
            QCOMPARE(view(*window, list).columnWidth(2), 170);
        }
        window->resize(1200, 500);
        QCOMPARE(view(*window, ListId::A).columnWidth(0), 900 - 170 - 170 - scrollBar);
    }

    // Rows enough for a vertical scroll bar: the columns as made overflow the view by its frame
    // alone, which brings no horizontal bar; a column dragged wider does.
    void horizontalScrollBarOnlyForARealOverflow_data() {
        QTest::addColumn<int>("widening");
        QTest::addColumn<bool>("scrollBar");
        QTest::newRow("as made") << 0 << false;
        QTest::newRow("a column dragged wider") << 40 << true;
    }

    void horizontalScrollBarOnlyForARealOverflow() {
        QFETCH(int, widening);
        QFETCH(bool, scrollBar);
        const auto window = makeWindow();
        FolderListView& list = view(*window, ListId::A);
        for (int row = 0; row < 20; ++row)
            window->folderLists().addFolderRow(ListId::A, "/folder" + std::to_string(row),
                                               ShowRow::No);
        list.setColumnWidth(FOLDER_COLUMN, list.columnWidth(FOLDER_COLUMN) + widening);
        QTRY_VERIFY(list.verticalScrollBar()->isVisible());
        QVERIFY(list.horizontalHeader()->length() > list.viewport()->width());
        QTRY_COMPARE(list.horizontalScrollBar()->isVisible(), scrollBar);
    }

    void commandLineFolderIsATickedRowWithItsDates() {
        const std::string photos = folder("photos");
        AppState state;
        state.startFolders = { photos };
        const auto window = makeWindow(state);
        QCOMPARE(folders(*window, ListId::A), QStringList { qText(photos) });
        QVERIFY(ticked(*window, ListId::A, 0));
        QCOMPARE(selected(*window, ListId::A), std::optional<int>(0));
        const auto times = readFolderTimes(photos);
        QVERIFY(times);
        QCOMPARE(cell(*window, ListId::A, 0, MODIFIED_COLUMN),
                 qText(formatDateText(times->lastWriteTime)));
        QCOMPARE(cell(*window, ListId::A, 0, CREATED_COLUMN),
                 qText(folderDateTexts(times).created));
        QVERIFY(cell(*window, ListId::A, 0, MODIFIED_COLUMN)
                    .contains(QRegularExpression("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$")));
    }

    void dateTexts_data() {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<qint64>("creation");
        QTest::addColumn<QString>("created");
        QTest::newRow("no creation time kept") << true << qint64(-1) << QStringLiteral("記録なし");
        QTest::newRow("creation time of zero") << true << qint64(0) << QStringLiteral("記録なし");
        QTest::newRow("creation time kept") << true << qint64(86'400) << QString();
        QTest::newRow("times unreadable") << false << qint64(-1) << QString();
    }

    void dateTexts() {
        QFETCH(bool, readable);
        QFETCH(qint64, creation);
        QFETCH(QString, created);
        std::optional<FolderTimes> times;
        if (readable) {
            times = FolderTimes { std::nullopt, FileTime::fromSeconds(3600) };
            if (creation >= 0)
                times->creationTime = FileTime::fromSeconds(creation);
        }
        const FolderDateTexts texts = folderDateTexts(times);
        QCOMPARE(texts.modified.empty(), !readable);
        if (creation > 0)
            created = qText(formatDateText(FileTime::fromSeconds(creation)));
        QCOMPARE(qText(texts.created), created);
    }

    // A row stands for a folder on disk: spellings of one folder are one row, and names that
    // differ only in case are two folders here. Texts that name nothing fall back to their bytes.
    void sameFolderIsOneRow_data() {
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("oneRow");
        QTest::newRow("another case, both on disk") << QStringList { "a", "A" } << "a"
                                                    << "A" << false;
        QTest::newRow("another case, one on disk") << QStringList { "Photos" } << "Photos"
                                                   << "PHOTOS" << false;
        QTest::newRow("trailing separator") << QStringList { "A" } << "A"
                                            << "A/" << true;
        QTest::newRow("trailing separator first") << QStringList { "A" } << "A//"
                                                  << "A" << true;
        QTest::newRow("through a dot") << QStringList { "A" } << "A"
                                       << "./A" << true;
        QTest::newRow("a link to it") << QStringList { "real" } << "real"
                                      << "link" << true;
        QTest::newRow("absent, trailing separator") << QStringList {} << "gone"
                                                    << "gone/" << true;
        QTest::newRow("absent, another case") << QStringList {} << "gone"
                                              << "GONE" << false;
    }

    void sameFolderIsOneRow() {
        QFETCH(QStringList, made);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, oneRow);
        for (const QString& name : made)
            folder(name.toUtf8().constData());
        if (second == "link")
            std::filesystem::create_directory_symlink(m_folder->file("real"),
                                                      m_folder->file("link"));
        const std::string other = folder("other");
        const std::string firstPath = m_folder->file(first.toStdString());
        const std::string secondPath = m_folder->file(second.toStdString());
        const auto window = makeWindow();
        FolderLists& lists = window->folderLists();
        lists.addFolderRow(ListId::A, other, ShowRow::Yes);
        lists.addFolderRow(ListId::A, firstPath, ShowRow::Yes);
        select(*window, ListId::A, 0);
        lists.addFolderRow(ListId::A, secondPath, ShowRow::Yes);
        QStringList expected { qText(other), qText(firstPath) };
        if (!oneRow)
            expected << qText(secondPath);
        QCOMPARE(folders(*window, ListId::A), expected);
        // A folder the list holds already changes nothing, not even the selection.
        QCOMPARE(selected(*window, ListId::A), std::optional<int>(oneRow ? 0 : 2));
        lists.addFolderRow(ListId::B, secondPath, ShowRow::Yes);
        QCOMPARE(folders(*window, ListId::B), QStringList { qText(secondPath) });
    }

    void dropFilesAndFolders() {
        const std::string first = folder("first");
        const std::string second = folder("second");
        const std::string one = m_folder->writeFile("first/one.jpg", "x");
        const std::string two = m_folder->writeFile("first/two.jpg", "y");
        const auto window = makeWindow();
        drop(*window, ListId::B, { one, two, second, first });
        QCOMPARE(folders(*window, ListId::B), (QStringList { qText(first), qText(second) }));
        QVERIFY(ticked(*window, ListId::B, 0) && ticked(*window, ListId::B, 1));
        QCOMPARE(selected(*window, ListId::B), std::optional<int>(1));
        QCOMPARE(view(*window, ListId::B).currentIndex().row(), 1);
        QCOMPARE(window->folderLists().rowCount(ListId::A), 0);
    }

    // A trash folder or one inside it would have the trash's own items taken for copies: it is
    // never a row, however it comes, and the status bar says why.
    void trashFoldersAreNoRows_data() {
        QTest::addColumn<QString>("trash");
        QTest::addColumn<ListOperation>("operation");
        const QString own = QStringLiteral(".Trash-%1").arg(getuid());
        for (const auto& [name, operation] :
             { std::pair { "drop", ListOperation::Drop }, { "browse", ListOperation::Browse } }) {
            QTest::addRow("home trash, %s", name) << QStringLiteral("data/Trash") << operation;
            QTest::addRow("in the home trash, %s", name)
                << QStringLiteral("data/Trash/files/pictures") << operation;
            QTest::addRow("own top-directory trash, %s", name) << own << operation;
            QTest::addRow("in the shared top-directory trash, %s", name)
                << QStringLiteral(".Trash/%1/files").arg(getuid()) << operation;
        }
    }

    void trashFoldersAreNoRows() {
        QFETCH(QString, trash);
        QFETCH(ListOperation, operation);
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        const std::optional<std::string> before =
            dataHome ? std::optional<std::string>(dataHome) : std::nullopt;
        setenv("XDG_DATA_HOME", m_folder->file("data").c_str(), 1);
        const std::string chosen = folder(trash.toStdString().c_str());
        m_choice = chosen;
        const auto window = makeWindow();
        if (operation == ListOperation::Drop)
            drop(*window, ListId::B, { chosen });
        else
            window->folderLists().browseForFolder(ListId::B);
        if (before)
            setenv("XDG_DATA_HOME", before->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        QCOMPARE(window->folderLists().rowCount(ListId::B), 0);
        QCOMPARE(window->statusBar().partText(0),
                 QStringLiteral("ごみ箱のフォルダは検索しないため追加できません: ") +
                     qText(chosen));
    }

    // A file manager sends a name that is not UTF-8 percent-encoded; its bytes reach the row.
    void dropKeepsTheBytesOfANameThatIsNotUtf8() {
        const std::string odd = folder("odd\xff\xfe");
        const QByteArray encoded = QByteArray::fromStdString(odd).toPercentEncoding("/");
        const auto window = makeWindow();
        dropUrls(*window, ListId::A, { QUrl::fromEncoded("file://" + encoded) });
        QCOMPARE(window->folderLists().rowCount(ListId::A), 1);
        QCOMPARE(window->folderLists().folderRow(ListId::A, 0).folder, odd);
        QVERIFY(cell(*window, ListId::A, 0, MODIFIED_COLUMN).contains('/'));
    }

    void browseOpensAtTheCommandRow_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("selectedRow");
        QTest::addColumn<int>("initialRow");
        QTest::newRow("one row, not selected") << 1 << -1 << 0;
        QTest::newRow("two rows, none selected") << 2 << -1 << -1;
        QTest::newRow("two rows, the second selected") << 2 << 1 << 1;
    }

    void browseOpensAtTheCommandRow() {
        QFETCH(int, rows);
        QFETCH(int, selectedRow);
        QFETCH(int, initialRow);
        const std::vector<std::string> paths { folder("first"), folder("second") };
        const auto window = makeWindow();
        drop(*window, ListId::B, std::vector<std::string>(paths.begin(), paths.begin() + rows));
        select(*window, ListId::B, selectedRow < 0 ? std::nullopt : std::optional(selectedRow));
        clickButton(window->control(FOLDER_B_BUTTON));
        QCOMPARE(m_initialFolders.size(), std::size_t { 1 });
        QCOMPARE(m_initialFolders.front(), initialRow < 0 ? std::string() : paths[initialRow]);
        QCOMPARE(window->folderLists().rowCount(ListId::B), rows);
    }

    void browseAddsTheChosenFolder() {
        const std::string chosen = folder("chosen");
        m_choice = chosen;
        const auto window = makeWindow();
        clickButton(window->control(FOLDER_A_BUTTON));
        QCOMPARE(folders(*window, ListId::A), QStringList { qText(chosen) });
        QVERIFY(ticked(*window, ListId::A, 0));
        QCOMPARE(selected(*window, ListId::A), std::optional<int>(0));
        clickButton(window->control(FOLDER_A_BUTTON));
        QCOMPARE(window->folderLists().rowCount(ListId::A), 1);
    }

    // The real dialog: its title, where it opens, and a folder chosen in it.
    void folderDialog() {
        const std::string start = folder("start");
        const std::string chosen = folder("chosen");
        AppState state;
        state.startFolders = { start };
        const auto window = makeWindow(state, browseWithFolderDialog);
        QString title;
        QString directory;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            title = dialog->windowTitle();
            directory = dialog->directory().absolutePath();
            dialog->selectFile(qText(chosen));
            static_cast<QDialog*>(dialog)->accept();
        });
        clickButton(window->control(FOLDER_A_BUTTON));
        QCOMPARE(title, QStringLiteral("フォルダの選択"));
        QCOMPARE(directory, qText(start));
        QCOMPARE(folders(*window, ListId::A), (QStringList { qText(start), qText(chosen) }));
    }

    void removeSelectedRow_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("selectedRow");
        QTest::addColumn<int>("remaining");
        QTest::newRow("single row, not selected") << 1 << -1 << 1;
        QTest::newRow("two rows, none selected") << 2 << -1 << 2;
        QTest::newRow("two rows, the first selected") << 2 << 0 << 1;
    }

    void removeSelectedRow() {
        QFETCH(int, rows);
        QFETCH(int, selectedRow);
        QFETCH(int, remaining);
        const std::vector<std::string> paths { folder("first"), folder("second") };
        const auto window = makeWindow();
        drop(*window, ListId::A, std::vector<std::string>(paths.begin(), paths.begin() + rows));
        select(*window, ListId::A, selectedRow < 0 ? std::nullopt : std::optional(selectedRow));
        window->folderLists().removeSelectedRow(ListId::A);
        QCOMPARE(window->folderLists().rowCount(ListId::A), remaining);
        if (selectedRow == 0)
            QCOMPARE(folders(*window, ListId::A), QStringList { qText(paths[1]) });
        // The row that took the removed one's place was not picked; removing again must not
        // take it.
        QCOMPARE(selected(*window, ListId::A), std::optional<int>());
        window->folderLists().removeSelectedRow(ListId::A);
        QCOMPARE(window->folderLists().rowCount(ListId::A), remaining);
        window->folderLists().removeAllRows(ListId::A);
        QCOMPARE(window->folderLists().rowCount(ListId::A), 0);
    }

    void moveToTheOtherList_data() {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("targetHoldsIt");
        QTest::newRow("ticked") << true << false;
        QTest::newRow("unticked") << false << false;
        QTest::newRow("into a list that holds the folder") << true << true;
    }

    void moveToTheOtherList() {
        QFETCH(bool, tick);
        QFETCH(bool, targetHoldsIt);
        const std::string moved = folder("moved");
        const std::string stays = folder("stays");
        const auto window = makeWindow();
        drop(*window, ListId::A, { moved, stays });
        if (targetHoldsIt)
            drop(*window, ListId::B, { moved });
        view(*window, ListId::A)
            .model()
            ->setData(view(*window, ListId::A).model()->index(0, 0),
                      tick ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        const QString modified = cell(*window, ListId::A, 0, MODIFIED_COLUMN);
        const QString created = cell(*window, ListId::A, 0, CREATED_COLUMN);
        select(*window, ListId::A, 0);
        window->folderLists().moveRowToOtherList(ListId::A);
        QCOMPARE(folders(*window, ListId::A), QStringList { qText(stays) });
        const int row = targetHoldsIt ? 1 : 0;
        QCOMPARE(window->folderLists().rowCount(ListId::B), row + 1);
        QCOMPARE(cell(*window, ListId::B, row, FOLDER_COLUMN), qText(moved));
        QCOMPARE(ticked(*window, ListId::B, row), tick);
        QCOMPARE(cell(*window, ListId::B, row, MODIFIED_COLUMN), modified);
        QCOMPARE(cell(*window, ListId::B, row, CREATED_COLUMN), created);
        QCOMPARE(selected(*window, ListId::B), std::optional<int>(row));
        QCOMPARE(selected(*window, ListId::A), std::optional<int>());
    }

    // Each column index keeps one direction for both lists: ascending first, then alternating.
    void sortAlternatesAcrossTheLists() {
        const std::string b = folder("b");
        const std::string a = folder("a");
        const std::string upper = folder("C");
        const std::string y = folder("y");
        const std::string x = folder("x");
        const auto window = makeWindow();
        drop(*window, ListId::A, { b, a, upper });
        drop(*window, ListId::B, { x, y });
        select(*window, ListId::A, 1);
        clickHeader(*window, ListId::A, FOLDER_COLUMN);
        // Bytes decide: "C" comes before "a".
        QCOMPARE(folders(*window, ListId::A), (QStringList { qText(upper), qText(a), qText(b) }));
        QCOMPARE(cell(*window, ListId::A, *selected(*window, ListId::A), 0), qText(a));
        // List B's first click continues where list A left the column: descending.
        clickHeader(*window, ListId::B, FOLDER_COLUMN);
        QCOMPARE(folders(*window, ListId::B), (QStringList { qText(y), qText(x) }));
        clickHeader(*window, ListId::B, FOLDER_COLUMN);
        QCOMPARE(folders(*window, ListId::B), (QStringList { qText(x), qText(y) }));
        clickHeader(*window, ListId::A, FOLDER_COLUMN);
        QCOMPARE(folders(*window, ListId::A), (QStringList { qText(b), qText(a), qText(upper) }));
        // Another column starts its own alternation, ascending.
        setLastWriteTime(b, FileTime::fromSeconds(2'000'000'000));
        setLastWriteTime(a, FileTime::fromSeconds(1'000'000'000));
        setLastWriteTime(upper, FileTime::fromSeconds(1'500'000'000));
        window->folderLists().removeAllRows(ListId::A);
        drop(*window, ListId::A, { b, a, upper });
        clickHeader(*window, ListId::A, MODIFIED_COLUMN);
        QCOMPARE(folders(*window, ListId::A), (QStringList { qText(a), qText(upper), qText(b) }));
    }

    void listChangesRefusedWhileBusy_data() {
        QTest::addColumn<ListOperation>("operation");
        QTest::newRow("drop") << ListOperation::Drop;
        QTest::newRow("remove the selected row") << ListOperation::RemoveSelected;
        QTest::newRow("remove all rows") << ListOperation::RemoveAll;
        QTest::newRow("move to the other list") << ListOperation::Move;
        QTest::newRow("sort by a column click") << ListOperation::Sort;
        QTest::newRow("browse") << ListOperation::Browse;
    }

    void listChangesRefusedWhileBusy() {
        QFETCH(ListOperation, operation);
        const std::string b = folder("b");
        const std::string a = folder("a");
        const std::string c = folder("c");
        m_choice = c;
        const auto window = makeWindow();
        drop(*window, ListId::A, { b, a });
        const QStringList before = folders(*window, ListId::A);
        m_flags.busy = true;
        FolderLists& lists = window->folderLists();
        switch (operation) {
        case ListOperation::Drop:
            drop(*window, ListId::A, { c });
            break;
        case ListOperation::RemoveSelected:
            lists.removeSelectedRow(ListId::A);
            break;
        case ListOperation::RemoveAll:
            lists.removeAllRows(ListId::A);
            break;
        case ListOperation::Move:
            lists.moveRowToOtherList(ListId::A);
            break;
        case ListOperation::Sort:
            clickHeader(*window, ListId::A, FOLDER_COLUMN);
            break;
        case ListOperation::Browse:
            lists.browseForFolder(ListId::A);
            break;
        }
        QCOMPARE(folders(*window, ListId::A), before);
        QCOMPARE(lists.rowCount(ListId::B), 0);
        QVERIFY(m_initialFolders.empty());
        // A refused command that adds folders says why.
        const bool adds = operation == ListOperation::Drop || operation == ListOperation::Browse;
        QCOMPARE(window->statusBar().partText(0).isEmpty(), !adds);
        // The job's next status text replaces the notice at once; a drop says why where it was
        // let go as well.
        if (operation == ListOperation::Drop) {
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), wrappedToolTip(window->statusBar().partText(0)));
            QToolTip::hideText();
        }
        m_flags.busy = false;
    }

    // A job refreshes the dates of ticked directories only, also while the lists are locked.
    void jobRefreshesTickedFolderDates() {
        const std::string ticked = folder("ticked");
        const std::string unticked = folder("unticked");
        const std::string missing = m_folder->file("missing");
        const auto window = makeWindow();
        drop(*window, ListId::A, { ticked, unticked, missing });
        QAbstractItemModel& model = *view(*window, ListId::A).model();
        model.setData(model.index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
        const FileTime stamp = FileTime::fromSeconds(1'234'567'890);
        setLastWriteTime(ticked, stamp);
        setLastWriteTime(unticked, stamp);
        const QString untickedBefore = cell(*window, ListId::A, 1, MODIFIED_COLUMN);
        m_flags.busy = true;
        fromJobThread([&] { sendTickedFolderDates(window->rows(ListId::A), ListId::A, *window); });
        m_flags.busy = false;
        QCOMPARE(cell(*window, ListId::A, 0, MODIFIED_COLUMN), qText(formatDateText(stamp)));
        QCOMPARE(cell(*window, ListId::A, 1, MODIFIED_COLUMN), untickedBefore);
        QVERIFY(cell(*window, ListId::A, 2, MODIFIED_COLUMN).isEmpty());
        QVERIFY(cell(*window, ListId::A, 2, CREATED_COLUMN).isEmpty());
    }

    void folderDatesUpdate() {
        const std::string photos = folder("photos");
        const auto window = makeWindow();
        drop(*window, ListId::B, { photos });
        const FolderTimes times { std::nullopt, FileTime::fromSeconds(1'000'000'000) };
        fromJobThread([&] {
            window->folderDatesChanged(FolderDatesUpdate { ListId::B, photos, times });
            window->folderDatesChanged(FolderDatesUpdate { ListId::A, photos, FolderTimes {} });
        });
        QCOMPARE(cell(*window, ListId::B, 0, MODIFIED_COLUMN),
                 qText(formatDateText(times.lastWriteTime)));
        QCOMPARE(cell(*window, ListId::B, 0, CREATED_COLUMN), QStringLiteral("記録なし"));
        QCOMPARE(window->folderLists().rowCount(ListId::A), 0);
    }
};

VARNOCK_GUI_TEST_MAIN(FolderListsTest)
#include "folder_lists_test.moc"
