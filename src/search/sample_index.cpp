/*
 * Narrows down which sample buffers could match a query by looking at up to 16 colours of each.
 * The constructor copies those colours into one flat feature array, and build() splits the members
 * at medians into a tree whose nodes each carry a bounding box and their highest position.
 * candidates() then walks the tree, dropping boxes and members in which one indexed sample already
 * reaches the threshold. A survivor has passed on the indexed samples only, so it is a candidate
 * and not a match.
 */
#include "search/sample_index.h"

#include <algorithm>
#include <cassert>

namespace varnock {

namespace {

// Spread positions per axis: 4 × 4 samples leave out nearly every pair of different pictures,
// and more make each branch test dearer than what it saves.
constexpr int INDEXED_PER_AXIS = 4;
// Members a leaf holds; a leaf's members are tested one by one.
constexpr std::size_t LEAF_MEMBERS = 8;

// Evenly spread indices below count, without repeats.
std::vector<int> spread(int count) {
    std::vector<int> picked;
    for (int part = 0; part < INDEXED_PER_AXIS; ++part) {
        // Takes the middle of each of four equal parts: count 32 gives 4, 12, 20, 28. The index
        // never falls as part grows, so comparing with the last pick is enough to drop repeats;
        // count 2 yields 0, 0, 1, 1 and keeps 0, 1. Count must be above zero, or index 0 would lie
        // outside the range.
        const int index = (2 * part + 1) * count / (2 * INDEXED_PER_AXIS);
        if (picked.empty() || picked.back() != index)
            picked.push_back(index);
    }
    return picked;
}

// Sample numbers run row by row, so in a grid of 32 columns row 4, column 12 is sample 140. A grid
// without columns or rows gives no samples and hence zero dimensions.
std::vector<int> indexedSamplesOf(const SampleGrid& grid) {
    const int columns = (grid.endX - grid.startX) / grid.stepX;
    const int rows = (grid.endY - grid.startY) / grid.stepY;
    std::vector<int> samples;
    if (columns == 0 || rows == 0)
        return samples;
    for (const int row : spread(rows)) {
        for (const int column : spread(columns))
            samples.push_back(row * columns + column);
    }
    return samples;
}

int squared(int value) {
    return value * value;
}

} // namespace

// The member initialisers depend on order: m_dimensions reads the size of m_indexedSamples, so
// that field has to be declared before it.
SampleIndex::SampleIndex(std::span<const SampleBuffer* const> samples, const SampleGrid& grid,
                         int threshold)
    : m_threshold(threshold), m_indexedSamples(indexedSamplesOf(grid)),
      m_dimensions(3 * m_indexedSamples.size()) {
    for (std::size_t k = 0; k < samples.size(); ++k) {
        if (!samples[k])
            continue;
        // The position in the caller's span is kept, because null buffers are skipped and member
        // numbers drift away from positions after the first gap. candidates() reports these
        // positions.
        m_members.push_back(static_cast<std::uint32_t>(k));
        for (const int sample : m_indexedSamples) {
            const unsigned char* colour = &samples[k]->bytes[3 * static_cast<std::size_t>(sample)];
            m_features.insert(m_features.end(), colour, colour + 3);
        }
    }
    build();
}

// Works from an explicit stack of ranges in order. A split rearranges only its own range, so the
// begin and end already stored for the nodes above stay valid.
void SampleIndex::build() {
    const std::size_t count = m_members.size();
    if (count == 0)
        return;
    std::vector<std::uint32_t> order(count); // member numbers, rearranged into tree order
    for (std::size_t member = 0; member < count; ++member)
        order[member] = static_cast<std::uint32_t>(member);
    struct Pending {
        std::size_t node;
        std::uint32_t begin;
        std::uint32_t end;
    };
    // The root is node 0 and nobody's child, which lets candidates() read a firstChild of 0 as a
    // leaf.
    m_nodes.push_back({});
    std::vector<Pending> pending { { 0, 0, static_cast<std::uint32_t>(count) } };
    while (!pending.empty()) {
        const Pending part = pending.back();
        pending.pop_back();
        // New boxes start inside out, low 255 and high 0, so the first member sets both bounds.
        // Resizing can move the arrays, so the two pointers are taken only afterwards.
        m_low.resize(m_nodes.size() * m_dimensions, 255);
        m_high.resize(m_nodes.size() * m_dimensions, 0);
        unsigned char* low = &m_low[part.node * m_dimensions];
        unsigned char* high = &m_high[part.node * m_dimensions];
        std::uint32_t lastMember = 0;
        for (std::uint32_t at = part.begin; at < part.end; ++at) {
            const unsigned char* features = featuresOf(order[at]);
            for (std::size_t dimension = 0; dimension < m_dimensions; ++dimension) {
                low[dimension] = std::min(low[dimension], features[dimension]);
                high[dimension] = std::max(high[dimension], features[dimension]);
            }
            // The highest position in the part lets candidates() skip a whole subtree that lies
            // before its starting position.
            lastMember = std::max(lastMember, m_members[order[at]]);
        }
        m_nodes[part.node].begin = part.begin;
        m_nodes[part.node].end = part.end;
        m_nodes[part.node].lastMember = lastMember;
        std::size_t widest = 0;
        for (std::size_t dimension = 1; dimension < m_dimensions; ++dimension) {
            if (high[dimension] - low[dimension] > high[widest] - low[widest])
                widest = dimension;
        }
        // Members that agree on every indexed sample cannot be told apart here.
        if (part.end - part.begin <= LEAF_MEMBERS || m_dimensions == 0 ||
            high[widest] == low[widest])
            continue;
        // Nine members split into four and five. Neither half is ever empty, so parts keep
        // shrinking until they are leaves. Equal values may land on both sides, which does no harm
        // as each box is measured from its own members.
        const std::uint32_t middle = part.begin + (part.end - part.begin) / 2;
        std::nth_element(order.begin() + part.begin, order.begin() + middle,
                         order.begin() + part.end, [&](std::uint32_t a, std::uint32_t b) {
                             return featuresOf(a)[widest] < featuresOf(b)[widest];
                         });
        // Both children are added together, so the second is always firstChild + 1 and needs no
        // field. Nodes are reached by index here because push_back may move them.
        const auto firstChild = static_cast<std::uint32_t>(m_nodes.size());
        m_nodes[part.node].firstChild = firstChild;
        m_nodes.push_back({});
        m_nodes.push_back({});
        pending.push_back({ firstChild, part.begin, middle });
        pending.push_back({ firstChild + 1, middle, part.end });
    }
    m_low.resize(m_nodes.size() * m_dimensions, 255);
    m_high.resize(m_nodes.size() * m_dimensions, 0);
    // Leaves read their members' features one after the other.
    std::vector<unsigned char> features;
    std::vector<std::uint32_t> members;
    features.reserve(m_features.size());
    members.reserve(count);
    for (const std::uint32_t member : order) {
        features.insert(features.end(), featuresOf(member), featuresOf(member) + m_dimensions);
        members.push_back(m_members[member]);
    }
    // The old arrays can go only now, since featuresOf() read them throughout the loop. From here
    // on a member number is a place in tree order, and a node's begin and end index both arrays
    // directly.
    m_features = std::move(features);
    m_members = std::move(members);
}

// For each sample, measures from the query to the nearest point of the box, so no member inside
// can be closer. A query red of 90 against a box of 100 to 120 adds 100; with the other channels
// inside, a threshold of 100 rejects the box.
bool SampleIndex::boxCanPass(std::size_t node, const unsigned char* query) const {
    const unsigned char* low = &m_low[node * m_dimensions];
    const unsigned char* high = &m_high[node * m_dimensions];
    for (std::size_t sample = 0; sample < m_dimensions; sample += 3) {
        int distance = 0;
        for (std::size_t channel = sample; channel < sample + 3; ++channel) {
            if (query[channel] < low[channel])
                distance += squared(low[channel] - query[channel]);
            else if (query[channel] > high[channel])
                distance += squared(query[channel] - high[channel]);
        }
        if (distance >= m_threshold)
            return false;
    }
    return true;
}

// Each sample is judged alone and nothing is summed across samples. Channel differences of 3, 4
// and 0 make 25, which passes a threshold of 26 and fails one of 25.
bool SampleIndex::featuresCanPass(const unsigned char* features, const unsigned char* query) const {
    for (std::size_t sample = 0; sample < m_dimensions; sample += 3) {
        const int distance = squared(features[sample] - query[sample]) +
                             squared(features[sample + 1] - query[sample + 1]) +
                             squared(features[sample + 2] - query[sample + 2]);
        if (distance >= m_threshold)
            return false;
    }
    return true;
}

// Appends to out and leaves what it already holds untouched. The query must be sampled on the grid
// the index was built with, as the same sample numbers are read from it.
void SampleIndex::candidates(const SampleBuffer& query, std::size_t from,
                             std::vector<std::size_t>& out) const {
    const std::size_t first = out.size();
    if (m_members.empty())
        return;
    std::vector<unsigned char> queryFeatures;
    queryFeatures.reserve(m_dimensions);
    for (const int sample : m_indexedSamples) {
        const unsigned char* colour = &query.bytes[3 * static_cast<std::size_t>(sample)];
        queryFeatures.insert(queryFeatures.end(), colour, colour + 3);
    }
    std::vector<std::uint32_t> stack { 0 };
    while (!stack.empty()) {
        const std::uint32_t node = stack.back();
        stack.pop_back();
        const Node& part = m_nodes[node];
        if (part.lastMember < from || !boxCanPass(node, queryFeatures.data()))
            continue;
        if (part.firstChild != 0) {
            stack.push_back(part.firstChild);
            stack.push_back(part.firstChild + 1);
            continue;
        }
        for (std::uint32_t at = part.begin; at < part.end; ++at) {
            // The node's lastMember shows only that some member reaches from, so each one is
            // checked again.
            if (m_members[at] >= from && featuresCanPass(featuresOf(at), queryFeatures.data()))
                out.push_back(m_members[at]);
        }
    }
    // Leaves are met in tree order; sorting the appended part puts the positions back in ascending
    // order.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

} // namespace varnock
