#pragma once

// Qt 6.4's moc cannot parse the C++20 standard library headers that the engine's headers reach;
// it needs none of their declarations.
#ifndef Q_MOC_RUN
#include "jobs/job_request.h"
#endif
#include "desktop/qt/lists/folder_list_view.h"

#include <QObject>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varnock {

enum class ShowRow { No, Yes };

// Asks the user for a folder, starting at initialFolder (empty: anywhere); none when cancelled.
using FolderBrowser =
    std::function<std::optional<std::string>(QWidget* owner, const std::string& initialFolder)>;

// The system's folder dialog, titled "フォルダの選択".
std::optional<std::string> browseWithFolderDialog(QWidget* owner, const std::string& initialFolder);

// The two folder lists and every operation on their rows. Window thread only. While a job runs
// the rows are the job's input, so every change but the date columns is refused then.
class FolderLists final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(FolderLists)

public:
    // Both lists become children of window, sized by their owner.
    FolderLists(QWidget& window, const JobFlags& flags,
                FolderBrowser browser = browseWithFolderDialog);

    FolderListView& view(ListId list) { return *m_views[index(list)]; }
    const FolderListView& view(ListId list) const { return *m_views[index(list)]; }

    // Appends a ticked, selected row for folder unless the list already holds it or it is a trash
    // folder or lies in one (which the status bar is told); with
    // ShowRow::Yes the row is scrolled into view and the list takes the keyboard focus.
    void addFolderRow(ListId list, const std::string& folder, ShowRow show);
    // The folder of the command line goes to list A.
    void addCommandLineFolder(const std::string& text);
    void browseForFolder(ListId list);
    void addDroppedItems(ListId list, const std::vector<std::string>& paths);
    void removeSelectedRow(ListId list);
    void removeAllRows(ListId list);
    void moveRowToOtherList(ListId list);
    void sortByColumn(ListId list, int column);
    void applyFolderDates(const FolderDatesUpdate& update);
    // Reads the dates of every row's folder again; a folder that cannot be read keeps its dates.
    void refreshFolderDates();

    // The row a list command acts on: the only row, else the selected one.
    std::optional<int> commandRow(ListId list) const;
    int rowCount(ListId list) const;
    // An index out of range reads as an unticked row without a folder.
    FolderRow folderRow(ListId list, int index) const;
    // Paints the list's rows at once.
    void repaintList(ListId list);

signals:
    // The user gave a command that adds folders; an old notice is out of date.
    void commandGiven();
    // A command that adds folders was refused; the text says why.
    void commandRefused(const QString& text);

private:
    // While a job runs, says so and answers true.
    bool refusedWhileBusy();
    static std::size_t index(ListId list) { return list == ListId::A ? 0 : 1; }
    bool refused() const { return m_flags.busy; }
    std::optional<int> selectedRow(ListId list) const;
    void selectRow(ListId list, int row);
    // Removes the row and leaves no row of the list selected.
    FolderListRow takeRow(ListId list, int row);

    QWidget& m_window;
    const JobFlags& m_flags;
    FolderBrowser m_browser;
    std::array<FolderListView*, 2> m_views {};
    // The last sort direction of each column, shared by both lists: +1, -1, or 0 before the first.
    std::array<int, FOLDER_COLUMN_COUNT> m_columnDirections {};
};

} // namespace varnock
