#include "search/move_groups.h"

#include <unordered_set>

namespace varnock {

void MoveGroups::add(GroupedMove move) {
    if (move.went)
        m_wentBy.emplace(move.path, m_moves.size());
    m_moves.push_back(std::move(move));
}

const std::string& MoveGroups::finalKept(const std::string& keptPath, int pass) const {
    const std::string* kept = &keptPath;
    // A file that went is never compared again, so a chain cannot come back to itself; the bound
    // only guards against a front end that reports one move twice.
    for (std::size_t steps = 0; steps < m_moves.size(); ++steps) {
        const auto found = m_wentBy.find(*kept);
        if (found == m_wentBy.end())
            break;
        const GroupedMove& next = m_moves[found->second];
        if (pass != 0 && next.pass != pass)
            break;
        kept = &next.keptPath;
    }
    return *kept;
}

PassSummary MoveGroups::passSummary(int pass) const {
    PassSummary summary;
    std::unordered_set<std::string> keepers;
    for (const GroupedMove& move : m_moves) {
        if (move.pass != pass || !move.went)
            continue;
        ++summary.moved;
        if (move.lastLink)
            summary.bytes += move.size;
        keepers.insert(finalKept(move.keptPath, pass));
    }
    summary.groups = static_cast<int>(keepers.size());
    return summary;
}

std::vector<MoveGroup> MoveGroups::groups() const {
    std::vector<MoveGroup> groups;
    std::unordered_map<std::string, std::size_t> groupOf;
    for (std::size_t index = 0; index < m_moves.size(); ++index) {
        const std::string& kept = finalKept(m_moves[index].keptPath, 0);
        const auto [at, added] = groupOf.emplace(kept, groups.size());
        if (added)
            groups.push_back(MoveGroup { kept, {} });
        groups[at->second].moves.push_back(index);
    }
    return groups;
}

} // namespace varnock
