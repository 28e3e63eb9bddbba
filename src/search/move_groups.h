#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace varnock {

// One file a search moved or meant to move, and the file that stayed for it.
struct GroupedMove {
    std::string path;
    std::string keptPath;
    int pass { 0 };
    std::uint64_t size { 0 };
    // False when the file stayed after all (refused, or kept back by the job).
    bool went { true };
    // False when the file kept another name, so that its bytes count in no total.
    bool lastLink { true };
};

// The file that stays and the moves that went for it, as indexes into MoveGroups::moves().
struct MoveGroup {
    std::string kept;
    std::vector<std::size_t> moves;
};

struct PassSummary {
    int groups { 0 };
    int moved { 0 };
    std::uint64_t bytes { 0 };
};

// The moves of a job by the file that stays. A kept file may go itself in a later pair; its
// group is then that of the file it went for, and so on along the chain.
class MoveGroups final {
public:
    void add(GroupedMove move);
    const std::vector<GroupedMove>& moves() const { return m_moves; }
    // The pass's files that went, in groups followed along that pass's own moves, and the bytes
    // their going freed.
    PassSummary passSummary(int pass) const;
    // Every move, in the order the groups' first moves came.
    std::vector<MoveGroup> groups() const;

private:
    // The file that stays at the end of the chain from keptPath, through moves of pass (any pass
    // for 0).
    const std::string& finalKept(const std::string& keptPath, int pass) const;

    std::vector<GroupedMove> m_moves;
    // The move that took each file that went.
    std::unordered_map<std::string, std::size_t> m_wentBy;
};

} // namespace varnock
