#include "jobs/restore_job.h"

#include "platform/file_system.h"
#include "platform/put_back.h"
#include "platform/trash_record.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <set>

namespace varnock {

namespace {

// A folder as the records may name it: as given, and through its links when it exists.
std::vector<std::string> folderSpellings(const std::vector<std::string>& folders) {
    std::vector<std::string> spellings;
    for (const std::string& folder : folders) {
        spellings.push_back(canonicalPath(folder));
        char resolved[PATH_MAX];
        if (realpath(folder.c_str(), resolved) && spellings.back() != resolved)
            spellings.push_back(resolved);
    }
    return spellings;
}

// The folder of folders that path lies below, the first one given.
std::optional<std::string> folderHolding(const std::string& path,
                                         const std::vector<std::string>& folders) {
    const auto holding =
        std::find_if(folders.begin(), folders.end(), [&](const std::string& folder) {
            const std::string prefix = folder == "/" ? folder : folder + "/";
            return path.size() > prefix.size() && path.starts_with(prefix);
        });
    if (holding == folders.end())
        return std::nullopt;
    return *holding;
}

bool liesBelow(const std::string& path, const std::vector<std::string>& folders) {
    return folderHolding(path, folders).has_value();
}

RestoreOutcome outcomeOf(PutBackOutcome outcome) {
    switch (outcome) {
    case PutBackOutcome::Restored:
        return RestoreOutcome::Restored;
    case PutBackOutcome::OriginalExists:
        return RestoreOutcome::SkippedExists;
    case PutBackOutcome::Failed:
        return RestoreOutcome::Failed;
    }
    return RestoreOutcome::Failed;
}

int& countOf(RestoreTotals& totals, RestoreOutcome outcome) {
    switch (outcome) {
    case RestoreOutcome::Restored:
        return totals.restored;
    case RestoreOutcome::WouldRestore:
        return totals.wouldRestore;
    case RestoreOutcome::SkippedExists:
        return totals.skippedExists;
    case RestoreOutcome::Damaged:
        return totals.damaged;
    case RestoreOutcome::Failed:
        return totals.failed;
    }
    return totals.failed;
}

} // namespace

RestoreTotals restoreFromTrash(const RestoreRequest& request,
                               const std::function<void(const RestoreItem&)>& report) {
    const std::vector<std::string> folders = folderSpellings(request.folders);
    TrashListing listing = listTrashRecords(request.trashes);
    RestoreTotals totals;
    for (const DamagedTrashRecord& damaged : listing.damaged) {
        if (!damaged.originalPath) {
            ++totals.unplaced;
            continue;
        }
        if (!liesBelow(*damaged.originalPath, folders))
            continue;
        ++countOf(totals, RestoreOutcome::Damaged);
        report({ RestoreOutcome::Damaged, damaged.originalPath.value_or(std::string()),
                 damaged.infoPath, damaged.reason });
    }
    std::erase_if(listing.records, [&](const TrashRecord& record) {
        return !liesBelow(record.item.originalPath, folders) ||
               (request.since && record.deletionTime < *request.since);
    });
    // A folder goes back before what was trashed from it earlier; of two items from one path
    // the later one.
    std::sort(listing.records.begin(), listing.records.end(),
              [](const TrashRecord& left, const TrashRecord& right) {
                  if (left.item.originalPath != right.item.originalPath)
                      return left.item.originalPath < right.item.originalPath;
                  return left.deletionTime > right.deletionTime;
              });
    std::set<std::string> wouldBeTaken;
    for (const TrashRecord& record : listing.records) {
        if (request.stop && *request.stop)
            break;
        const TrashedItem& item = record.item;
        RestoreItem result { RestoreOutcome::Restored, item.originalPath, item.infoPath, {} };
        if (request.effects == JobEffects::DryRun) {
            const bool taken =
                entryExists(item.originalPath) || wouldBeTaken.contains(item.originalPath);
            result.outcome = taken ? RestoreOutcome::SkippedExists : RestoreOutcome::WouldRestore;
            if (taken)
                result.reason = "something already is at " + item.originalPath;
            wouldBeTaken.insert(item.originalPath);
        } else {
            // Down from the folder the user named, which may have changed since the run.
            const PutBackResult back =
                putBack(item, folderHolding(item.originalPath, folders).value_or(std::string()));
            result.reason = back.error;
            result.outcome = outcomeOf(back.outcome);
        }
        ++countOf(totals, result.outcome);
        report(result);
    }
    return totals;
}

} // namespace varnock
