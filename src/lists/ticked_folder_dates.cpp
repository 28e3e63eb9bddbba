/*
 * Walks the rows of one list and sends fresh dates to the window row by row.
 */
#include "lists/ticked_folder_dates.h"

namespace varnock {

void refreshTickedFolderDates(SearchWindow& window, ListId list) {
    const int rows = window.folderRowCount(list);
    for (int row = 0; row < rows; ++row) {
        const FolderRow folderRow = window.folderRow(list, row);
        if (!folderRow.ticked || !isDirectory(folderRow.folder))
            continue;
        const auto times = readFolderTimes(folderRow.folder);
        if (!times)
            continue;
        // Carries the folder, not the row number, so FolderLists::applyFolderDates can look it up.
        window.updateFolderDates(FolderDatesUpdate { list, folderRow.folder, *times });
    }
}

} // namespace varnock
