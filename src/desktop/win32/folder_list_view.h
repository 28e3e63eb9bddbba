#pragma once

#include "desktop/win32/dpi_scale.h"
#include "search/folder_rows.h"

#include <optional>
#include <string>
#include <windows.h>

namespace varnock::win32 {

// One row as a list view shows it: the folder as added, its tick and its two date texts.
struct FolderListRow {
    std::string folder;
    bool ticked { true };
    std::string modifiedText;
    std::string createdText;
};

enum class RowSelection { Select, Keep };

// A folder list: a report-mode list view with check boxes and the columns folder, "更新日" and
// "作成日". Window thread only. Drops of files on it are sent on to its parent as WM_DROPFILES
// with the list's own handle as lParam.
class FolderListView {
public:
    FolderListView(HWND parent, int id, ListId list, int folderColumnWidth, DpiScale scale);
    FolderListView(const FolderListView&) = delete;
    FolderListView& operator=(const FolderListView&) = delete;

    HWND handle() const { return m_list; }
    int rowCount() const;
    FolderListRow row(int index) const;
    // The row whose folder text is folder, letters compared without regard to case.
    std::optional<int> findFolder(const std::string& folder) const;
    // Appends the row unless findFolder finds its folder; its index, or none when it was there.
    std::optional<int> addRow(const FolderListRow& row, RowSelection selection);
    // Appends the row even when the list holds its folder already, as a moved row is.
    std::optional<int> appendRow(const FolderListRow& row, RowSelection selection);
    void setDates(int index, const std::string& modifiedText, const std::string& createdText);
    void removeRow(int index);
    void removeAllRows();
    std::optional<int> selectedRow() const;
    // The row a command acts on: the only row, else the selected one.
    std::optional<int> commandRow() const;
    // Orders the rows by the texts of column, compared as bytes of UTF-8, in direction +1 or -1.
    void sortByColumn(int column, int direction);

private:
    std::wstring cellText(int index, int column) const;

    HWND m_list { nullptr };
};

} // namespace varnock::win32
