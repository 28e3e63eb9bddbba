#pragma once

#include "search/sample_buffer.h"
#include "search/sample_grid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace varnock {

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

private:
    // Channels of the indexed samples, channel-major (every sample's blue, then green, then
    // red), so that one pass over them tests all samples at once.
    static constexpr std::size_t MAX_INDEXED = 16;
    using Features = std::array<unsigned char, 3 * MAX_INDEXED>;

    struct Node {
        std::uint32_t begin { 0 }; // range in m_members
        std::uint32_t end { 0 };
        std::uint32_t lastMember { 0 }; // the largest k below this node
        std::uint32_t firstChild { 0 }; // 0 for a leaf; the second child follows the first
        Features low {};                // the smallest value of each channel below this node
        Features high {};
    };

    Features featuresOf(const SampleBuffer& samples) const;
    void build();
    bool boxCanPass(const Features& low, const Features& high, const Features& query) const;

    int m_threshold { 0 };
    std::vector<int> m_indexedSamples;
    std::vector<Features> m_features;     // by member, in tree order once built
    std::vector<std::uint32_t> m_members; // the run's k of each member
    std::vector<Node> m_nodes;
};

} // namespace varnock
