#include "desktop/shared/job_results.h"

#include "platform/file_system.h"

#include <algorithm>

namespace varnock {

namespace {

MoveState stateAfter(PutBackOutcome outcome) {
    switch (outcome) {
    case PutBackOutcome::Restored:
        return MoveState::Restored;
    case PutBackOutcome::OriginalExists:
        return MoveState::OriginalExists;
    case PutBackOutcome::Failed:
        return MoveState::NotRestored;
    }
    return MoveState::NotRestored;
}

} // namespace

bool mayPutBack(const MoveEntry& entry) {
    switch (entry.state) {
    case MoveState::Moved:
    case MoveState::OriginalExists:
    case MoveState::NotRestored:
        return true;
    case MoveState::Refused:
    case MoveState::Restored:
    case MoveState::NotInTrash:
    case MoveState::Planned:
        return false;
    }
    return false;
}

void JobResults::moved(const RecycleRequest& request, const TrashedItem& item,
                       std::string statistics) {
    m_entries.push_back(MoveEntry { request, item, MoveState::Moved, {}, std::move(statistics) });
}

void JobResults::refused(const RecycleRequest& request, std::string_view reason,
                         std::string statistics) {
    m_entries.push_back(
        MoveEntry { request, {}, MoveState::Refused, std::string(reason), std::move(statistics) });
}

void JobResults::planned(const RecycleRequest& request, std::string statistics) {
    m_entries.push_back(MoveEntry {
        request, {}, MoveState::Planned, {}, std::move(statistics), PlanOutcome::Planned });
}

MoveEntry* JobResults::plannedEntry(const std::string& path) {
    const auto found = std::ranges::find_if(m_entries, [&](const MoveEntry& entry) {
        return entry.plan == PlanOutcome::Planned && entry.request.path == path;
    });
    return found == m_entries.end() ? nullptr : &*found;
}

void JobResults::carriedOut(const RecycleRequest& request, const TrashedItem& item,
                            std::string statistics) {
    MoveEntry* entry = plannedEntry(request.path);
    if (!entry) {
        moved(request, item, std::move(statistics));
        m_entries.back().plan = PlanOutcome::Unplanned;
        return;
    }
    entry->plan = entry->request.keptPath == request.keptPath ? PlanOutcome::AsPlanned
                                                              : PlanOutcome::OtherKept;
    *entry = MoveEntry { request, item, MoveState::Moved, {}, std::move(statistics), entry->plan };
}

void JobResults::refusedInCarryOut(const RecycleRequest& request, std::string_view reason,
                                   std::string statistics) {
    MoveEntry* entry = plannedEntry(request.path);
    if (!entry) {
        refused(request, reason, std::move(statistics));
        m_entries.back().plan = PlanOutcome::Unplanned;
        return;
    }
    *entry = MoveEntry { request,
                         {},
                         MoveState::Refused,
                         std::string(reason),
                         std::move(statistics),
                         PlanOutcome::NotDone };
}

void JobResults::endCarryOut() {
    for (MoveEntry& entry : m_entries) {
        if (entry.plan == PlanOutcome::Planned)
            entry.plan = PlanOutcome::NotDone;
    }
}

bool JobResults::anyPlanned() const {
    return std::ranges::any_of(
        m_entries, [](const MoveEntry& entry) { return entry.plan == PlanOutcome::Planned; });
}

bool JobResults::anyMoved() const {
    return std::ranges::any_of(
        m_entries, [](const MoveEntry& entry) { return entry.state == MoveState::Moved; });
}

bool JobResults::anyToPutBack() const {
    return std::ranges::any_of(m_entries, mayPutBack);
}

// The outermost searched folder that path lies below, so that every folder below it is checked on
// the way down; none (the nearest folder that still exists) for a path below none of them.
std::string JobResults::walkFrom(const std::string& path) const {
    std::string outermost;
    for (const std::string& folder : m_searchedFolders) {
        const bool below = !folder.empty() && path.size() > folder.size() &&
                           path.starts_with(folder) &&
                           (isPathSeparator(folder.back()) || isPathSeparator(path[folder.size()]));
        if (below && (outermost.empty() || folder.size() < outermost.size()))
            outermost = folder;
    }
    return outermost;
}

std::vector<PutBackItem> JobResults::startPutBack(const std::vector<std::size_t>& indexes) {
    std::vector<std::size_t> order;
    for (const std::size_t index : indexes) {
        if (mayPutBack(m_entries.at(index)))
            order.push_back(index);
    }
    // A folder sorts before what it held; of two moves from one path the later goes back first.
    std::ranges::sort(order, [&](std::size_t left, std::size_t right) {
        const std::string& leftPath = m_entries[left].item.originalPath;
        const std::string& rightPath = m_entries[right].item.originalPath;
        return leftPath != rightPath ? leftPath < rightPath : left > right;
    });
    m_putBackTotals = {};
    m_puttingBack.clear();
    std::vector<PutBackItem> items;
    for (const std::size_t index : order) {
        MoveEntry& entry = m_entries[index];
        if (entry.item.trashedPath.empty()) {
            entry.state = MoveState::NotInTrash;
            ++m_putBackTotals.notRestored;
            continue;
        }
        items.push_back({ entry.item, walkFrom(entry.item.originalPath) });
        m_puttingBack.push_back(index);
    }
    return items;
}

void JobResults::putBackDone(std::size_t position, const PutBackResult& result) {
    MoveEntry& entry = m_entries.at(m_puttingBack.at(position));
    entry.reason = result.error;
    entry.state = stateAfter(result.outcome);
    ++(entry.state == MoveState::Restored ? m_putBackTotals.restored : m_putBackTotals.notRestored);
}

std::vector<MoveGroup> JobResults::groups() const {
    MoveGroups moves;
    std::vector<std::size_t> entryOf;
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const MoveEntry& entry = m_entries[index];
        if (entry.request.what != RecycleWhat::File)
            continue;
        const RecycleRequest& request = entry.request;
        // A refused file stayed where it was, so nothing that went for it follows it.
        moves.add({ request.path, request.keptPath, request.passNumber, request.size,
                    entry.state != MoveState::Refused });
        entryOf.push_back(index);
    }
    std::vector<MoveGroup> groups = moves.groups();
    for (MoveGroup& group : groups) {
        for (std::size_t& index : group.moves)
            index = entryOf[index];
    }
    return groups;
}

} // namespace varnock
