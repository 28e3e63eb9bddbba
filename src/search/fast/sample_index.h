#pragma once

#include "search/fast/colour_box.h"
#include "search/sample_buffer.h"
#include "search/sample_grid.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace varnock {

class WorkerPool;

// Which files of a run can pass the sample test against a given file, found without testing
// every pair. A pair passes only if every sample's colour distance is below the threshold, so
// also every one of a few samples spread over the grid: the index keeps those samples of each
// file in a k-d tree and leaves out every branch where one of them is too far for all its files.
// It may propose files that then fail; it never leaves out one that could pass.
class SampleIndex final {
public:
    // samples[k] is the sample buffer of the run's k-th file, or null for a file that has none
    // (never proposed).
    SampleIndex(std::span<const SampleBuffer* const> samples, const SampleGrid& grid,
                int threshold);

    // Every k of at least from whose samples can pass against query, in ascending order.
    void candidates(const SampleBuffer& query, std::size_t from,
                    std::vector<std::size_t>& out) const;

    // Looks up every indexed file against the indexed files after it, all at once: each pair is
    // met from one side only, and the files of one branch go down the tree together. Keeps
    // nothing and answers false when more than mostPairs pairs would be proposed.
    bool proposeLaterPairs(WorkerPool& workers, std::size_t mostPairs);
    // After proposeLaterPairs: the indexed files after k that can pass against k's samples as
    // they were indexed, appended in ascending order; false when k was not indexed.
    bool laterCandidates(std::size_t k, std::vector<std::size_t>& out) const;

private:
    struct Node {
        std::uint32_t begin { 0 }; // range in m_members
        std::uint32_t end { 0 };
        std::uint32_t lastMember { 0 }; // the largest k below this node
        std::uint32_t firstChild { 0 }; // 0 for a leaf; the second child follows the first
        BoxColours low {};              // the smallest value of each channel below this node
        BoxColours high {};
    };
    struct Pair {
        std::uint32_t first;
        std::uint32_t second;
    };

    BoxColours coloursOf(const SampleBuffer& samples) const;
    void build();
    void proposeFrom(std::uint32_t begin, std::uint32_t end, std::vector<Pair>& pairs,
                     std::atomic<std::size_t>& proposed, std::size_t mostPairs) const;

    ColourBoxTest m_test;
    std::vector<int> m_indexedSamples;
    std::vector<FileColours> m_colours;   // by member, in tree order once built
    std::vector<std::uint32_t> m_members; // the run's k of each member
    std::vector<Node> m_nodes;
    // After proposeLaterPairs: k's later candidates are m_later[m_laterStart[k]] up to
    // m_laterStart[k + 1]; m_indexed[k] says whether k was indexed.
    std::vector<std::uint32_t> m_laterStart;
    std::vector<std::uint32_t> m_later;
    std::vector<bool> m_indexed;
};

} // namespace varnock
