#pragma once

// What the last job moved to the trash or meant to, and how each item is put back: the list
// behind "結果一覧" in every front end.

#include "jobs/put_back_job.h"
#include "platform/trash.h"
#include "search/job_events.h"
#include "search/move_groups.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnock {

enum class MoveState {
    Moved,
    Refused,
    Restored,
    // Not put back: nothing of it is in the trash, something else is at its path, or the system
    // refused (the reason says why).
    NotInTrash,
    OriginalExists,
    NotRestored,
    // A preview's: the real job would move it; nothing has moved.
    Planned
};

// How the real job that carried out a preview treated a row: as the preview said, moving the
// file for another kept file, not at all (the file changed in between), or a move the preview did
// not show. None outside a preview.
enum class PlanOutcome { None, Planned, AsPlanned, OtherKept, NotDone, Unplanned };

// One item the last job moved to the trash or meant to.
struct MoveEntry {
    RecycleRequest request;
    TrashedItem item; // where the trash put it, while it is there
    MoveState state { MoveState::Moved };
    std::string reason; // the system's or the job's reason, when it gave one
    // The viewer's statistics line of the pair as its pass stood at the move; empty for a folder.
    std::string statistics;
    PlanOutcome plan { PlanOutcome::None };
};

// Whether putting the entry back may still change anything: it is in the trash as far as known,
// or an earlier try failed for a reason that may pass.
bool mayPutBack(const MoveEntry& entry);

struct PutBackTotals {
    int restored { 0 };
    int notRestored { 0 };
};

// What the last job moved, for as long as the program runs. Window thread only.
class JobResults final {
public:
    void clear() { m_entries.clear(); }
    // The folders of both lists as the job that moves began with: an item goes back down from the
    // one it lies below, never through a link below it, as restore puts items back.
    void setSearchedFolders(std::vector<std::string> folders) {
        m_searchedFolders = std::move(folders);
    }
    void moved(const RecycleRequest& request, const TrashedItem& item, std::string statistics = {});
    // The job kept the item back, or put it back at once after its move, or the trash refused.
    void refused(const RecycleRequest& request, std::string_view reason,
                 std::string statistics = {});
    // A preview's move: what the real job would do.
    void planned(const RecycleRequest& request, std::string statistics = {});
    // The real job carrying out a preview moved the item, or kept it (reason given): the planned
    // row of the same file takes the outcome, or a row is added when none was planned.
    void carriedOut(const RecycleRequest& request, const TrashedItem& item,
                    std::string statistics = {});
    void refusedInCarryOut(const RecycleRequest& request, std::string_view reason,
                           std::string statistics = {});
    // The real job has ended: the rows it never reached did not go.
    void endCarryOut();
    bool anyPlanned() const;
    const std::vector<MoveEntry>& entries() const { return m_entries; }
    bool anyMoved() const;
    bool anyToPutBack() const;
    // The files moved by the file that stays, along the chain of kept files that went later: for
    // each file that stays, the indexes of the entries that went for it. Folders are in none.
    std::vector<MoveGroup> groups() const;

    // The entries at these indexes that are in the trash, in the order they go back (a folder
    // before what was moved from it), for a put-back job; an entry known not to be in the trash
    // is marked so and counted at once. Starts the totals that putBackDone adds to.
    std::vector<PutBackItem> startPutBack(const std::vector<std::size_t>& indexes);
    // The put-back job tried the item at position of what startPutBack gave.
    void putBackDone(std::size_t position, const PutBackResult& result);
    const PutBackTotals& putBackTotals() const { return m_putBackTotals; }

private:
    std::string walkFrom(const std::string& path) const;
    // The planned row of the file, if the preview had one that is not carried out yet.
    MoveEntry* plannedEntry(const std::string& path);

    std::vector<MoveEntry> m_entries;
    std::vector<std::string> m_searchedFolders;
    std::vector<std::size_t> m_puttingBack; // the entry of each item of the last put-back
    PutBackTotals m_putBackTotals;
};

} // namespace varnock
