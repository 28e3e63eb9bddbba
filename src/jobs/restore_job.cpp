#include "jobs/restore_job.h"

#include "jobs/put_back_job.h"
#include "platform/file_system.h"

#include <algorithm>
#include <set>

namespace varnock {

namespace {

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

// Returns a reference into totals, so the caller can increment the matching counter.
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

RestoreTotals restoreFromTrash(Trash& trash, const RestoreRequest& request,
                               const std::function<void(const RestoreItem&)>& report) {
    TrashListing listing = trash.listRecords(request.folders);
    RestoreTotals totals;
    for (const DamagedTrashRecord& damaged : listing.damaged) {
        if (!damaged.originalPath) {
            ++totals.unplaced;
            continue;
        }
        ++countOf(totals, RestoreOutcome::Damaged);
        report(
            { RestoreOutcome::Damaged, *damaged.originalPath, damaged.infoPath, damaged.reason });
    }
    std::erase_if(listing.records, [&](const TrashRecord& record) {
        return request.since && record.deletionTime < *request.since;
    });
    // A folder goes back before what was trashed from it earlier; of two items from one path
    // the later one.
    std::sort(listing.records.begin(), listing.records.end(),
              [](const TrashRecord& left, const TrashRecord& right) {
                  if (left.item.originalPath != right.item.originalPath)
                      return left.item.originalPath < right.item.originalPath;
                  return left.deletionTime > right.deletionTime;
              });
    const auto tell = [&](RestoreItem result) {
        ++countOf(totals, result.outcome);
        report(result);
    };
    if (request.effects == JobEffects::Apply) {
        // Down from the folder the user named, which may have changed since the run.
        std::vector<PutBackItem> items;
        for (const TrashRecord& record : listing.records)
            items.push_back({ record.item, record.folder });
        putBackItems(
            trash, items, request.stop, [&](std::size_t position, const PutBackResult& back) {
                const TrashedItem& item = items[position].item;
                tell({ outcomeOf(back.outcome), item.originalPath, item.infoPath, back.error });
            });
        return totals;
    }
    std::set<std::string> wouldBeTaken;
    for (const TrashRecord& record : listing.records) {
        if (request.stop && *request.stop)
            break;
        const TrashedItem& item = record.item;
        const bool taken =
            entryExists(item.originalPath) || wouldBeTaken.contains(item.originalPath);
        wouldBeTaken.insert(item.originalPath);
        tell({ taken ? RestoreOutcome::SkippedExists : RestoreOutcome::WouldRestore,
               item.originalPath, item.infoPath,
               taken ? "something already is at " + item.originalPath : std::string() });
    }
    return totals;
}

} // namespace varnock
