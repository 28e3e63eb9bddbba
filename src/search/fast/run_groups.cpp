#include "search/fast/run_groups.h"

#include "search/fast/decode_budget.h"
#include "search/fast/worker_pool.h"

#include <numeric>

namespace varnock {

namespace {

// A group holds at most this much, so that several run at once within the budget.
constexpr std::uint64_t GROUP_BYTES = DECODE_BUDGET_BYTES / 4;
// What a baseline file's decode holds beside its band, a few rows of blocks of each component,
// by the picture's width; a progressive file, which holds more, is found at its header.
constexpr std::uint64_t ROW_BYTES_PER_COLUMN = 256 + 4 * 16;

std::size_t rootOf(std::vector<std::size_t>& parent, std::size_t node) {
    while (parent[node] != node) {
        parent[node] = parent[parent[node]];
        node = parent[node];
    }
    return node;
}

} // namespace

bool passesUndecoded(const FileBytes& a, const FileBytes& b, const FileStamp& sampledA,
                     const FileStamp& sampledB, int threshold, const SearchContext& context) {
    return context.tuning.pictures == PairPictures::NotShown && threshold > 0 &&
           a.stamp == sampledA && b.stamp == sampledB && *a.bytes == *b.bytes;
}

RunGroups::RunGroups(const SearchContext& context, SizeKey key, int threshold,
                     std::vector<GroupedFile> files, const std::vector<GroupPair>& pairs)
    : m_context(context), m_key(key), m_threshold(threshold), m_files(std::move(files)) {
    std::vector<std::size_t> parent(m_files.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (const GroupPair& pair : pairs)
        parent[rootOf(parent, pair.a)] = rootOf(parent, pair.b);
    // Connected pairs in the walk's order of their first pair; each connected set split where it
    // would outgrow a group.
    std::vector<std::size_t> componentOf(m_files.size(), SIZE_MAX);
    std::vector<std::vector<std::size_t>> components;
    for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
        std::size_t& component = componentOf[rootOf(parent, pairs[pair].a)];
        if (component == SIZE_MAX) {
            component = components.size();
            components.emplace_back();
        }
        components[component].push_back(pair);
    }
    m_groupOf.resize(pairs.size());
    m_slotOf.resize(pairs.size());
    std::vector<std::size_t> placeIn(m_files.size(), SIZE_MAX); // in the last group begun
    std::vector<std::size_t> groupIn(m_files.size(), SIZE_MAX);
    for (const auto& component : components) {
        Group* group = nullptr;
        for (const std::size_t pair : component) {
            const std::size_t ends[] = { pairs[pair].a, pairs[pair].b };
            std::uint64_t added = 0;
            for (const std::size_t file : ends) {
                if (!group || groupIn[file] != m_groups.size() - 1)
                    added += estimate(m_files[file]);
            }
            if (!group || (group->estimate + added > GROUP_BYTES && !group->pairs.empty())) {
                m_groups.push_back(std::make_unique<Group>());
                group = m_groups.back().get();
            }
            std::size_t local[2];
            for (int end = 0; end < 2; ++end) {
                const std::size_t file = ends[end];
                if (groupIn[file] != m_groups.size() - 1) {
                    groupIn[file] = m_groups.size() - 1;
                    placeIn[file] = group->files.size();
                    group->files.push_back(file);
                    group->estimate += estimate(m_files[file]);
                }
                local[end] = placeIn[file];
            }
            m_groupOf[pair] = m_groups.size() - 1;
            m_slotOf[pair] = group->pairs.size();
            group->pairs.push_back(GroupPair { local[0], local[1] });
        }
    }
}

RunGroups::~RunGroups() {
    for (const auto& group : m_groups)
        group->take();
    for (auto& started : m_started)
        started.wait();
}

std::uint64_t RunGroups::estimate(const GroupedFile& file) const {
    return file.sampled.size + ROW_BYTES_PER_COLUMN * static_cast<std::uint64_t>(keyWidth(m_key));
}

void RunGroups::start() {
    WorkerPool& workers = m_context.workers();
    m_started.reserve(m_groups.size());
    for (const auto& group : m_groups) {
        m_started.push_back(workers.submit([this, &handed = *group] {
            if (handed.take())
                run(handed);
        }));
    }
}

std::optional<RunGroups::Outcome> RunGroups::take(std::size_t pair) {
    Group& group = *m_groups[m_groupOf[pair]];
    if (group.take()) {
        run(group);
    } else {
        const auto ready = [&] {
            return group.done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        };
        // The latest groups, which the workers would reach last.
        std::size_t later = m_groups.size();
        while (!ready() && later > m_groupOf[pair] + 1) {
            --later;
            if (m_groups[later]->take())
                run(*m_groups[later]);
        }
    }
    group.done.get();
    const std::size_t slot = m_slotOf[pair];
    if (!group.outcomes[slot])
        return std::nullopt;
    const GroupPair ends = group.pairs[slot];
    return Outcome { *group.read[ends.a], *group.read[ends.b], *group.outcomes[slot] };
}

void RunGroups::run(Group& group) const {
    try {
        compare(group);
        group.finished.set_value();
    } catch (...) {
        // Whoever waits for the group sees the failure.
        group.finished.set_exception(std::current_exception());
    }
}

// Files recycled by now are not read: the walk asks for none of their pairs.
void RunGroups::compare(Group& group) const {
    std::optional<MemoryGate::Pass> held(m_context.decodeMemory().enter(group.estimate));
    std::vector<std::optional<FileBytes>> read(group.files.size());
    std::vector<std::span<const unsigned char>> spans(group.files.size());
    std::uint64_t bytes = 0;
    for (std::size_t local = 0; local < group.files.size(); ++local) {
        const GroupedFile& file = m_files[group.files[local]];
        const CatalogFile catalogued = file.catalog->fileAt(file.position);
        if (m_context.removedFiles.contains(catalogued.identity))
            continue;
        read[local] = readWholeFile(catalogued, m_key, m_context);
        if (!read[local])
            continue;
        spans[local] = *read[local]->bytes;
        bytes += read[local]->bytes->size();
    }
    group.read.resize(group.files.size());
    for (std::size_t local = 0; local < group.files.size(); ++local) {
        if (read[local])
            group.read[local] = read[local]->stamp;
    }
    group.outcomes.resize(group.pairs.size());
    std::vector<GroupPair> compared;
    std::vector<std::size_t> slots;
    for (std::size_t slot = 0; slot < group.pairs.size(); ++slot) {
        const GroupPair pair = group.pairs[slot];
        const auto& a = read[pair.a];
        const auto& b = read[pair.b];
        if (!a || !b)
            continue;
        if (passesUndecoded(*a, *b, m_files[group.files[pair.a]].sampled,
                            m_files[group.files[pair.b]].sampled, m_threshold, m_context)) {
            group.outcomes[slot] = PixelMeans {};
            continue;
        }
        compared.push_back(pair);
        slots.push_back(slot);
    }
    if (!compared.empty()) {
        GroupFullTest test(spans, compared, m_key, m_threshold, *m_context.decoder);
        // A progressive file holds every coefficient: the group waits for room for them.
        const std::uint64_t needed = bytes + test.workingBytes();
        if (needed > group.estimate) {
            held.reset();
            held.emplace(m_context.decodeMemory().enter(needed));
        }
        const auto outcomes = test.run(&m_context.workers());
        for (std::size_t index = 0; index < compared.size(); ++index)
            group.outcomes[slots[index]] = outcomes[index];
    }
}

} // namespace varnock
