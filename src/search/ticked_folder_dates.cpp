/*
 * Gathers fresh times for the ticked rows' folders in row order, then hands them over in a single
 * call.
 */
#include "search/ticked_folder_dates.h"

namespace varnock {

void sendTickedFolderDates(const std::vector<FolderRow>& rows, ListId list, JobEvents& events,
                           const FileSystemView& view) {
    std::vector<FolderDatesUpdate> updates;
    for (const FolderRow& row : rows) {
        if (!row.ticked || !view.isDirectory(row.folder))
            continue;
        const auto times = view.folderTimes(row.folder);
        if (!times)
            continue;
        updates.push_back(FolderDatesUpdate { list, row.folder, *times });
    }
    // Sent even when no row qualified, with an empty list.
    events.tickedFolderDates(list, updates);
}

} // namespace varnock
