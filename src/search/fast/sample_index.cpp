#include "search/fast/sample_index.h"

#include <algorithm>
#include <tuple>

namespace varnock {

namespace {

// Spread positions per axis: 4 × 4 samples leave out nearly every pair of different pictures.
constexpr int INDEXED_PER_AXIS = 4;
// Members a leaf holds; a leaf's members are tested one by one. Small leaves let the boxes of
// the last levels leave out what a longer leaf would test member by member.
constexpr std::size_t LEAF_MEMBERS = 4;

// Evenly spread indices below count, without repeats.
std::vector<int> spread(int count) {
    std::vector<int> picked;
    for (int part = 0; part < INDEXED_PER_AXIS; ++part) {
        const int index = (2 * part + 1) * count / (2 * INDEXED_PER_AXIS);
        if (picked.empty() || picked.back() != index)
            picked.push_back(index);
    }
    return picked;
}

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

// Which place to split a node's members on: the one whose values vary most. A query's reach
// on a place is the same for every place, so it falls on both sides of a split least often where
// the values lie farthest apart around the middle; the widest place by lowest and highest value
// is often wide because of a few odd files only.
template <typename Features>
std::size_t splitPlaceOf(std::span<const std::uint32_t> order, std::span<const Features> features,
                         const Features& low, const Features& high) {
    std::array<double, std::tuple_size_v<Features>> sums {};
    std::array<double, std::tuple_size_v<Features>> squareSums {};
    for (const std::uint32_t member : order) {
        for (std::size_t place = 0; place < sums.size(); ++place) {
            const double value = features[member][place];
            sums[place] += value;
            squareSums[place] += value * value;
        }
    }
    const auto count = static_cast<double>(order.size());
    std::size_t split = 0;
    double largestSpread = -1;
    for (std::size_t place = 0; place < sums.size(); ++place) {
        // The spread times count squared, which orders places as the variance does.
        const double spread = count * squareSums[place] - sums[place] * sums[place];
        if (high[place] != low[place] && spread > largestSpread) {
            largestSpread = spread;
            split = place;
        }
    }
    return split;
}

// Both children of a node that passed are tested next; asking for them now hides the wait for
// memory behind the tests of the nodes before them.
template <typename Node> void prefetchPair(const Node* first) {
    const auto* bytes = reinterpret_cast<const char*>(first);
    for (std::size_t offset = 0; offset < 2 * sizeof(Node); offset += 64)
        __builtin_prefetch(bytes + offset);
}

} // namespace

SampleIndex::SampleIndex(std::span<const SampleBuffer* const> samples, const SampleGrid& grid,
                         int threshold)
    : m_threshold(threshold), m_indexedSamples(indexedSamplesOf(grid)) {
    static_assert(INDEXED_PER_AXIS * INDEXED_PER_AXIS <= MAX_INDEXED);
    for (std::size_t k = 0; k < samples.size(); ++k) {
        if (!samples[k])
            continue;
        m_members.push_back(static_cast<std::uint32_t>(k));
        m_features.push_back(featuresOf(*samples[k]));
    }
    build();
}

// Unused places hold 0 in every member and in the query, so they never tell files apart.
SampleIndex::Features SampleIndex::featuresOf(const SampleBuffer& samples) const {
    Features features {};
    for (std::size_t sample = 0; sample < m_indexedSamples.size(); ++sample) {
        const auto offset = 3 * static_cast<std::size_t>(m_indexedSamples[sample]);
        for (std::size_t channel = 0; channel < 3; ++channel)
            features[channel * MAX_INDEXED + sample] = samples.bytes[offset + channel];
    }
    return features;
}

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
    m_nodes.push_back({});
    std::vector<Pending> pending { { 0, 0, static_cast<std::uint32_t>(count) } };
    while (!pending.empty()) {
        const Pending part = pending.back();
        pending.pop_back();
        Node& node = m_nodes[part.node];
        node.begin = part.begin;
        node.end = part.end;
        node.low.fill(255);
        node.high.fill(0);
        for (std::uint32_t at = part.begin; at < part.end; ++at) {
            const Features& features = m_features[order[at]];
            for (std::size_t place = 0; place < features.size(); ++place) {
                node.low[place] = std::min(node.low[place], features[place]);
                node.high[place] = std::max(node.high[place], features[place]);
            }
            node.lastMember = std::max(node.lastMember, m_members[order[at]]);
        }
        if (part.end - part.begin <= LEAF_MEMBERS)
            continue;
        const std::size_t split =
            splitPlaceOf<Features>(std::span(order).subspan(part.begin, part.end - part.begin),
                                   m_features, node.low, node.high);
        // Members that agree on every indexed sample cannot be told apart here.
        if (node.high[split] == node.low[split])
            continue;
        const std::uint32_t middle = part.begin + (part.end - part.begin) / 2;
        std::nth_element(order.begin() + part.begin, order.begin() + middle,
                         order.begin() + part.end, [&](std::uint32_t a, std::uint32_t b) {
                             return m_features[a][split] < m_features[b][split];
                         });
        const auto firstChild = static_cast<std::uint32_t>(m_nodes.size());
        node.firstChild = firstChild; // before the nodes move
        m_nodes.push_back({});
        m_nodes.push_back({});
        pending.push_back({ firstChild, part.begin, middle });
        pending.push_back({ firstChild + 1, middle, part.end });
    }
    // Leaves read their members' features one after the other.
    std::vector<Features> features;
    std::vector<std::uint32_t> members;
    features.reserve(count);
    members.reserve(count);
    for (const std::uint32_t member : order) {
        features.push_back(m_features[member]);
        members.push_back(m_members[member]);
    }
    m_features = std::move(features);
    m_members = std::move(members);
}

// For each indexed sample, the least colour distance from the query to any colour in the box;
// written so that the compiler tests all samples side by side.
bool SampleIndex::boxCanPass(const Features& low, const Features& high,
                             const Features& query) const {
    std::array<int, MAX_INDEXED> distance {};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        for (std::size_t sample = 0; sample < MAX_INDEXED; ++sample) {
            const std::size_t place = channel * MAX_INDEXED + sample;
            const int below = low[place] - query[place];
            const int above = query[place] - high[place];
            const int outside = std::max(std::max(below, above), 0);
            distance[sample] += outside * outside;
        }
    }
    bool canPass = true;
    for (const int sampleDistance : distance)
        canPass &= sampleDistance < m_threshold;
    return canPass;
}

void SampleIndex::candidates(const SampleBuffer& query, std::size_t from,
                             std::vector<std::size_t>& out) const {
    if (m_members.empty())
        return;
    const std::size_t first = out.size();
    const Features queryFeatures = featuresOf(query);
    std::vector<std::uint32_t> stack { 0 };
    while (!stack.empty()) {
        const Node& node = m_nodes[stack.back()];
        stack.pop_back();
        if (node.lastMember < from || !boxCanPass(node.low, node.high, queryFeatures))
            continue;
        if (node.firstChild != 0) {
            prefetchPair(&m_nodes[node.firstChild]);
            stack.push_back(node.firstChild);
            stack.push_back(node.firstChild + 1);
            continue;
        }
        for (std::uint32_t at = node.begin; at < node.end; ++at) {
            if (m_members[at] >= from && boxCanPass(m_features[at], m_features[at], queryFeatures))
                out.push_back(m_members[at]);
        }
    }
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

} // namespace varnock
