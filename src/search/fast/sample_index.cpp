#include "search/fast/sample_index.h"

#include "platform/compiler.h"
#include "search/fast/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <tuple>

namespace varnock {

namespace {

// Spread positions per axis: 4 × 4 samples leave out nearly every pair of different pictures.
constexpr int INDEXED_PER_AXIS = 4;
// Members a leaf holds; a leaf's members are tested one by one. Small leaves let the boxes of
// the last levels leave out what a longer leaf would test member by member.
constexpr std::size_t LEAF_MEMBERS = 4;
// Members of a node whose values choose the place it is split on.
constexpr std::size_t SPREAD_MEMBERS = 512;
// Files looked up together when every pair is proposed at once: they are neighbours in the tree,
// so their ways down it are nearly the same, and each node is loaded once for all of them. The
// more go together the fewer nodes are visited, as long as every worker gets a few groups.
constexpr std::uint32_t FEWEST_LOOKED_UP_TOGETHER = 64;
constexpr std::uint32_t MOST_LOOKED_UP_TOGETHER = 4096;
constexpr std::uint32_t GROUPS_A_WORKER = 4;
// Pairs a leaf's members and the files that reached it may make in one go.
constexpr std::size_t PAIRS_AT_ONCE = 4096;

// Files whose samples tell how much each sample varies across a run.
constexpr std::size_t SPREAD_FILES = 1024;

// The parts of an axis of count samples, as [first, end), without empty ones.
std::vector<std::pair<int, int>> partsOf(int count) {
    std::vector<std::pair<int, int>> parts;
    for (int part = 0; part < INDEXED_PER_AXIS; ++part) {
        const int first = part * count / INDEXED_PER_AXIS;
        const int end = (part + 1) * count / INDEXED_PER_AXIS;
        if (first < end)
            parts.emplace_back(first, end);
    }
    return parts;
}

// In each of 4 × 4 parts of the grid, the sample whose colours vary most across the run: a query
// reaches as far on every sample, so the more a sample varies the more files it leaves out, and
// one sample a part keeps them apart on the picture, where neighbours tell much the same.
std::vector<int> indexedSamplesOf(const SampleGrid& grid,
                                  std::span<const SampleBuffer* const> samples) {
    const int columns = (grid.endX - grid.startX) / grid.stepX;
    const int rows = (grid.endY - grid.startY) / grid.stepY;
    const auto places = static_cast<std::size_t>(3 * rows * columns);
    std::vector<std::uint64_t> sums(places);
    std::vector<std::uint64_t> squareSums(places);
    const std::size_t step = std::max<std::size_t>(1, samples.size() / SPREAD_FILES);
    std::uint64_t count = 0;
    for (std::size_t k = 0; k < samples.size(); k += step) {
        if (!samples[k] || samples[k]->bytes.size() < places)
            continue;
        for (std::size_t place = 0; place < places; ++place) {
            const std::uint64_t value = samples[k]->bytes[place];
            sums[place] += value;
            squareSums[place] += value * value;
        }
        ++count;
    }
    std::vector<int> picked;
    for (const auto& [firstRow, endRow] : partsOf(rows)) {
        for (const auto& [firstColumn, endColumn] : partsOf(columns)) {
            int best = (firstRow + endRow) / 2 * columns + (firstColumn + endColumn) / 2;
            std::uint64_t largestSpread = 0;
            for (int row = firstRow; row < endRow; ++row) {
                for (int column = firstColumn; column < endColumn; ++column) {
                    const int sample = row * columns + column;
                    std::uint64_t spread = 0; // the variance times count squared
                    for (std::size_t channel = 0; channel < 3; ++channel) {
                        const auto place = 3 * static_cast<std::size_t>(sample) + channel;
                        spread += count * squareSums[place] - sums[place] * sums[place];
                    }
                    if (spread > largestSpread) {
                        largestSpread = spread;
                        best = sample;
                    }
                }
            }
            picked.push_back(best);
        }
    }
    return picked;
}

// Which place to split a node's members on: the one whose values vary most. A query's reach
// on a place is the same for every place, so it falls on both sides of a split least often where
// the values lie farthest apart around the middle; the widest place by lowest and highest value
// is often wide because of a few odd files only. Evenly spread members of a large node tell the
// spread as well as all of them. None when the members agree on every place.
std::optional<std::size_t> splitPlaceOf(std::span<const std::uint32_t> order,
                                        std::span<const FileColours> colours) {
    // 32 bits hold the sums of SPREAD_MEMBERS squares, and let the loop below run side by side.
    static_assert(SPREAD_MEMBERS * 2 * 255 * 255 < (std::uint64_t { 1 } << 32));
    std::array<std::uint32_t, std::tuple_size_v<BoxColours>> sums {};
    std::array<std::uint32_t, std::tuple_size_v<BoxColours>> squareSums {};
    const std::size_t step = std::max<std::size_t>(1, order.size() / SPREAD_MEMBERS);
    std::uint64_t count = 0;
    for (std::size_t at = 0; at < order.size(); at += step) {
        const BoxColours& values = colours[order[at]];
        for (std::size_t place = 0; place < sums.size(); ++place) {
            sums[place] += values[place];
            squareSums[place] += static_cast<std::uint32_t>(values[place] * values[place]);
        }
        ++count;
    }
    std::size_t split = 0;
    std::uint64_t largestSpread = 0;
    for (std::size_t place = 0; place < sums.size(); ++place) {
        // The spread times count squared, which orders places as the variance does.
        const std::uint64_t spread =
            count * squareSums[place] - std::uint64_t { sums[place] } * sums[place];
        if (spread > largestSpread) {
            largestSpread = spread;
            split = place;
        }
    }
    if (largestSpread != 0)
        return split;
    // The members left out of the count may still differ.
    const BoxColours& first = colours[order.front()];
    for (std::size_t place = 0; place < sums.size(); ++place) {
        for (const std::uint32_t member : order.subspan(1)) {
            if (colours[member][place] != first[place])
                return place;
        }
    }
    return std::nullopt;
}

// Both children of a node that passed are tested next; asking for them now hides the wait for
// memory behind the tests of the nodes before them.
template <typename Node> void prefetchPair(const Node* first) {
    const auto* bytes = reinterpret_cast<const char*>(first);
    for (std::size_t offset = 0; offset < 2 * sizeof(Node); offset += 64)
        prefetchForRead(bytes + offset);
}

} // namespace

SampleIndex::SampleIndex(std::span<const SampleBuffer* const> samples, const SampleGrid& grid,
                         int threshold)
    : m_test(threshold), m_indexedSamples(indexedSamplesOf(grid, samples)) {
    static_assert(INDEXED_PER_AXIS * INDEXED_PER_AXIS <= BOX_SAMPLES);
    m_indexed.resize(samples.size());
    for (std::size_t k = 0; k < samples.size(); ++k) {
        if (!samples[k])
            continue;
        m_indexed[k] = true;
        m_members.push_back(static_cast<std::uint32_t>(k));
        m_colours.push_back({ coloursOf(*samples[k]) });
    }
    build();
}

// Unused places hold 0 in every member and in the query, so they never tell files apart.
BoxColours SampleIndex::coloursOf(const SampleBuffer& samples) const {
    BoxColours colours {};
    for (std::size_t sample = 0; sample < m_indexedSamples.size(); ++sample) {
        const auto offset = 3 * static_cast<std::size_t>(m_indexedSamples[sample]);
        for (std::size_t channel = 0; channel < 3; ++channel)
            colours[boxPlace(sample, channel)] = samples.bytes[offset + channel];
    }
    return colours;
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
        if (part.end - part.begin <= LEAF_MEMBERS)
            continue;
        const std::optional<std::size_t> split =
            splitPlaceOf(std::span(order).subspan(part.begin, part.end - part.begin), m_colours);
        // Members that agree on every indexed sample cannot be told apart here.
        if (!split)
            continue;
        const std::uint32_t middle = part.begin + (part.end - part.begin) / 2;
        std::nth_element(order.begin() + part.begin, order.begin() + middle,
                         order.begin() + part.end, [&](std::uint32_t a, std::uint32_t b) {
                             return m_colours[a][*split] < m_colours[b][*split];
                         });
        const auto firstChild = static_cast<std::uint32_t>(m_nodes.size());
        node.firstChild = firstChild; // before the nodes move
        m_nodes.push_back({});
        m_nodes.push_back({});
        pending.push_back({ firstChild, part.begin, middle });
        pending.push_back({ firstChild + 1, middle, part.end });
    }
    // Leaves read their members' colours one after the other.
    std::vector<FileColours> colours;
    std::vector<std::uint32_t> members;
    colours.reserve(count);
    members.reserve(count);
    for (const std::uint32_t member : order) {
        colours.push_back(m_colours[member]);
        members.push_back(m_members[member]);
    }
    m_colours = std::move(colours);
    m_members = std::move(members);
    // Children come after their parent, so going backwards every node finds its children's
    // boxes done and reads the members' colours only at its leaves.
    for (auto node = m_nodes.rbegin(); node != m_nodes.rend(); ++node) {
        node->low.fill(255);
        node->high.fill(0);
        if (node->firstChild == 0) {
            for (std::uint32_t at = node->begin; at < node->end; ++at) {
                widenBox(node->low, node->high, m_colours[at]);
                node->lastMember = std::max(node->lastMember, m_members[at]);
            }
            continue;
        }
        for (const std::uint32_t child : { node->firstChild, node->firstChild + 1 }) {
            widenBox(node->low, node->high, m_nodes[child].low);
            widenBox(node->low, node->high, m_nodes[child].high);
            node->lastMember = std::max(node->lastMember, m_nodes[child].lastMember);
        }
    }
}

void SampleIndex::candidates(const SampleBuffer& query, std::size_t from,
                             std::vector<std::size_t>& out) const {
    if (m_members.empty())
        return;
    const std::size_t first = out.size();
    const BoxColours queryColours = coloursOf(query);
    std::vector<std::uint32_t> stack { 0 };
    while (!stack.empty()) {
        const Node& node = m_nodes[stack.back()];
        stack.pop_back();
        if (node.lastMember < from || !m_test.canPass(node.low, node.high, queryColours))
            continue;
        if (node.firstChild != 0) {
            prefetchPair(&m_nodes[node.firstChild]);
            stack.push_back(node.firstChild);
            stack.push_back(node.firstChild + 1);
            continue;
        }
        for (std::uint32_t at = node.begin; at < node.end; ++at) {
            if (m_members[at] >= from && m_test.canPass(m_colours[at], m_colours[at], queryColours))
                out.push_back(m_members[at]);
        }
    }
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

// The members at tree places begin to end, each against the members after it in the tree. Every
// member lies in the root's box, so all of them reach it; a node tests both its children against
// the list of those that reached it, and keeps a list for each, two lists a depth.
void SampleIndex::proposeFrom(std::uint32_t begin, std::uint32_t end, std::vector<Pair>& pairs,
                              std::atomic<std::size_t>& proposed, std::size_t mostPairs) const {
    const std::size_t width = end - begin;
    std::vector<std::uint32_t> reaching(2 * width);
    for (std::uint32_t at = begin; at < end; ++at)
        reaching[at - begin] = at;
    std::vector<std::size_t> counts { width, 0 };
    const auto list = [&](std::size_t slot) { return &reaching[slot * width]; };
    struct Step {
        std::uint32_t node;
        std::uint32_t slot; // 2 · depth, plus 1 for a second child
    };
    std::vector<Step> steps { { 0, 0 } };
    std::vector<std::uint32_t> partners;
    while (!steps.empty()) {
        const Step step = steps.back();
        steps.pop_back();
        const Node& node = m_nodes[step.node];
        const std::uint32_t* in = list(step.slot);
        // A query needs a member after it below a node; the lists are in tree order.
        const auto before = [&](const Node& below, std::size_t count) {
            return static_cast<std::size_t>(std::lower_bound(in, in + count, below.end - 1) - in);
        };
        if (node.firstChild != 0) {
            const std::size_t next = (step.slot / 2 + 1) * 2;
            if (reaching.size() < (next + 2) * width) {
                reaching.resize((next + 2) * width);
                counts.resize(next + 2);
                in = list(step.slot);
            }
            const Node& first = m_nodes[node.firstChild];
            const Node& second = m_nodes[node.firstChild + 1];
            const std::size_t forSecond = before(second, counts[step.slot]);
            const std::size_t forBoth = before(first, forSecond);
            std::uint32_t* firstOut = list(next);
            std::uint32_t* secondOut = list(next + 1);
            const auto [firstCount, secondCount] =
                m_test.keepPassingBoth(first.low, first.high, second.low, second.high, m_colours,
                                       in, forBoth, firstOut, secondOut);
            counts[next] = firstCount;
            counts[next + 1] =
                secondCount + m_test.keepPassing(second.low, second.high, m_colours, in + forBoth,
                                                 forSecond - forBoth, secondOut + secondCount);
            if (counts[next + 1] != 0)
                steps.push_back({ node.firstChild + 1, static_cast<std::uint32_t>(next + 1) });
            if (counts[next] != 0) {
                prefetchPair(&m_nodes[first.firstChild]);
                steps.push_back({ node.firstChild, static_cast<std::uint32_t>(next) });
            }
            continue;
        }
        // Members alike on every indexed sample can make a leaf of any size, so its queries go
        // a few at a time, and the limit is looked at between them.
        const std::size_t members = node.end - node.begin;
        const std::size_t queries = before(node, counts[step.slot]);
        const std::size_t queriesAtOnce = std::max<std::size_t>(1, PAIRS_AT_ONCE / members);
        const std::size_t most = queriesAtOnce * members;
        partners.resize(std::max(partners.size(), 2 * most));
        for (std::size_t query = 0; query < queries; query += queriesAtOnce) {
            const std::size_t found = m_test.keepPassingPairs(
                m_colours, in + query, std::min(queriesAtOnce, queries - query), node.begin,
                node.end, partners.data(), partners.data() + most);
            for (std::size_t pair = 0; pair < found; ++pair) {
                const std::uint32_t at = partners[pair];
                const std::uint32_t member = partners[most + pair];
                pairs.push_back({ std::min(m_members[at], m_members[member]),
                                  std::max(m_members[at], m_members[member]) });
            }
            if (found != 0 && (proposed += found) > mostPairs)
                return;
        }
    }
}

bool SampleIndex::proposeLaterPairs(WorkerPool& workers, std::size_t mostPairs) {
    const auto count = static_cast<std::uint32_t>(m_members.size());
    const auto workerCount = static_cast<std::uint32_t>(workers.threadCount() + 1);
    const std::uint32_t together = std::clamp(count / (GROUPS_A_WORKER * workerCount),
                                              FEWEST_LOOKED_UP_TOGETHER, MOST_LOOKED_UP_TOGETHER);
    const std::size_t groups = (count + together - 1) / together;
    std::vector<std::vector<Pair>> found(groups);
    std::atomic<std::size_t> proposed { 0 };
    workers.forEach(groups, [&](std::size_t group) {
        if (proposed > mostPairs)
            return;
        const auto begin = static_cast<std::uint32_t>(group * together);
        proposeFrom(begin, std::min(begin + together, count), found[group], proposed, mostPairs);
    });
    if (proposed > mostPairs)
        return false;
    std::vector<Pair> pairs;
    pairs.reserve(proposed);
    for (const auto& part : found)
        pairs.insert(pairs.end(), part.begin(), part.end());
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        return std::tie(a.first, a.second) < std::tie(b.first, b.second);
    });
    m_laterStart.assign(m_indexed.size() + 1, 0);
    for (const Pair& pair : pairs)
        ++m_laterStart[pair.first + 1];
    for (std::size_t k = 0; k < m_indexed.size(); ++k)
        m_laterStart[k + 1] += m_laterStart[k];
    m_later.reserve(pairs.size());
    for (const Pair& pair : pairs)
        m_later.push_back(pair.second);
    return true;
}

bool SampleIndex::laterCandidates(std::size_t k, std::vector<std::size_t>& out) const {
    if (m_laterStart.empty() || !m_indexed[k])
        return false;
    out.insert(out.end(), m_later.begin() + m_laterStart[k], m_later.begin() + m_laterStart[k + 1]);
    return true;
}

} // namespace varnock
