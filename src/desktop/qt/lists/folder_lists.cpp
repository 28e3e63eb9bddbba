#include "desktop/qt/lists/folder_lists.h"

#include "desktop/qt/lists/added_folder.h"
#include "desktop/qt/widgets/wrapped_tool_tip.h"
#include "desktop/shared/folder_date_texts.h"
#include "platform/trash_folders.h"

#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

namespace varnock {

namespace {

ListId otherList(ListId list) {
    return list == ListId::A ? ListId::B : ListId::A;
}

// The folder column takes what the window's width leaves beside the date columns and the
// vertical scroll bar.
int folderColumnWidth(const QWidget& window) {
    const int scrollBarWidth = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return std::max(0, window.width() - 2 * DATE_COLUMN_WIDTH - scrollBarWidth);
}

} // namespace

std::optional<std::string> browseWithFolderDialog(QWidget* owner,
                                                  const std::string& initialFolder) {
    QFileDialog dialog(owner, QString::fromStdString(folderBrowserTitle()),
                       QFile::decodeName(QByteArray::fromStdString(initialFolder)));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

FolderLists::FolderLists(QWidget& window, const JobFlags& flags, FolderBrowser browser)
    : QObject(&window), m_window(window), m_flags(flags), m_browser(std::move(browser)) {
    const int columnWidth = folderColumnWidth(window);
    for (const ListId list : { ListId::A, ListId::B }) {
        auto* listView = new FolderListView(list, columnWidth, &window);
        m_views[index(list)] = listView;
        connect(
            listView, &FolderListView::pathsDropped, this,
            [this, list](const std::vector<std::string>& paths) { addDroppedItems(list, paths); });
        connect(listView->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, list](int column) { sortByColumn(list, column); });
    }
}

void FolderLists::addFolderRow(ListId list, const std::string& folder, ShowRow show) {
    FolderListModel& model = view(list).folderModel();
    if (model.findSameFolder(folder))
        return;
    if (trashFolderHolding(folder)) {
        emit commandRefused(QString::fromStdString(
            trashRefusedText(QFile::decodeName(QByteArray::fromStdString(folder)).toStdString())));
        return;
    }
    const FolderDateTexts dates = folderDateTexts(readFolderTimes(folder));
    const int row = model.appendRow(FolderListRow { folder, true, dates.modified, dates.created });
    selectRow(list, row);
    if (show == ShowRow::No)
        return;
    view(list).scrollTo(model.index(row, FOLDER_COLUMN));
    view(list).setFocus();
}

void FolderLists::addCommandLineFolder(const std::string& text) {
    addFolderRow(ListId::A, commandLineFolder(text), ShowRow::Yes);
}

bool FolderLists::refusedWhileBusy() {
    emit commandGiven();
    if (!refused())
        return false;
    emit commandRefused(QString::fromStdString(addRefusedText()));
    return true;
}

void FolderLists::browseForFolder(ListId list) {
    if (refusedWhileBusy())
        return;
    std::string initialFolder;
    if (const auto row = commandRow(list))
        initialFolder = view(list).folderModel().row(*row).folder;
    const auto chosen = m_browser(&m_window, initialFolder);
    if (!chosen)
        return;
    if (const auto folder = folderForPath(*chosen))
        addFolderRow(list, *folder, ShowRow::No);
}

void FolderLists::addDroppedItems(ListId list, const std::vector<std::string>& paths) {
    if (refusedWhileBusy()) {
        // The job's next status text replaces the notice at once; the tip stays where the items
        // were let go, for as long as the user reads.
        QToolTip::showText(QCursor::pos(), wrappedToolTip(QString::fromStdString(addRefusedText())),
                           &view(list));
        return;
    }
    for (const std::string& path : paths) {
        if (const auto folder = folderForPath(path))
            addFolderRow(list, *folder, ShowRow::Yes);
    }
}

void FolderLists::removeSelectedRow(ListId list) {
    if (refused())
        return;
    if (const auto row = selectedRow(list))
        takeRow(list, *row);
}

void FolderLists::removeAllRows(ListId list) {
    if (refused())
        return;
    view(list).folderModel().removeAllRows();
}

void FolderLists::moveRowToOtherList(ListId list) {
    if (refused())
        return;
    const auto row = commandRow(list);
    if (!row)
        return;
    // The target may already hold the folder; the moved row joins it there all the same.
    const ListId target = otherList(list);
    const int moved = view(target).folderModel().appendRow(takeRow(list, *row));
    selectRow(target, moved);
}

void FolderLists::sortByColumn(ListId list, int column) {
    if (refused() || column < 0 || column >= FOLDER_COLUMN_COUNT)
        return;
    int& direction = m_columnDirections[static_cast<std::size_t>(column)];
    direction = direction == 1 ? -1 : 1;
    view(list).folderModel().sortRows(column, direction);
}

void FolderLists::applyFolderDates(const FolderDatesUpdate& update) {
    FolderListModel& model = view(update.list).folderModel();
    const auto row = model.findFolder(update.folder);
    if (!row)
        return;
    FolderDateTexts dates = folderDateTexts(update.times);
    model.setDates(*row, std::move(dates.modified), std::move(dates.created));
    repaintList(update.list);
}

void FolderLists::refreshFolderDates() {
    for (const ListId list : { ListId::A, ListId::B }) {
        FolderListModel& model = view(list).folderModel();
        for (int row = 0; row < model.rowCount(); ++row) {
            const auto times = readFolderTimes(model.row(row).folder);
            if (!times)
                continue;
            FolderDateTexts dates = folderDateTexts(times);
            model.setDates(row, std::move(dates.modified), std::move(dates.created));
        }
    }
}

std::optional<int> FolderLists::commandRow(ListId list) const {
    if (rowCount(list) == 1)
        return 0;
    return selectedRow(list);
}

int FolderLists::rowCount(ListId list) const {
    return view(list).folderModel().rowCount();
}

FolderRow FolderLists::folderRow(ListId list, int index) const {
    if (index < 0 || index >= rowCount(list))
        return {};
    const FolderListRow& row = view(list).folderModel().row(index);
    return FolderRow { row.folder, row.ticked };
}

void FolderLists::repaintList(ListId list) {
    view(list).viewport()->repaint();
}

std::optional<int> FolderLists::selectedRow(ListId list) const {
    const QModelIndexList selected = view(list).selectionModel()->selectedRows();
    if (selected.isEmpty())
        return std::nullopt;
    return selected.constFirst().row();
}

FolderListRow FolderLists::takeRow(ListId list, int row) {
    FolderListRow taken = view(list).folderModel().takeRow(row);
    // The view selects the next row in its place, which a following "削除" would then remove.
    view(list).selectionModel()->clearSelection();
    return taken;
}

void FolderLists::selectRow(ListId list, int row) {
    view(list).selectionModel()->setCurrentIndex(view(list).folderModel().index(row, FOLDER_COLUMN),
                                                 QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
}

} // namespace varnock
