#include "search/fast/within_list_runs.h"

#include "search/fast/decode_budget.h"
#include "search/fast/worker_pool.h"

namespace varnock {

namespace {

// A longer run is made when the walk reaches it: making it ahead would gain little beside its
// own walk, and a stop would have to wait for all of its samples.
constexpr std::size_t MOST_PREPARED_FILES = 1024;

} // namespace

WithinListRuns::~WithinListRuns() {
    dropPrepared();
}

RunWalk& WithinListRuns::at(std::size_t position) {
    if (m_current && m_current->holds(position))
        return *m_current;
    // The run before hands back its workers' pictures first, as without a prepared run.
    m_current.reset();
    if (m_prepared.valid() && m_preparedFirst == position) {
        m_current = m_prepared.get();
    } else {
        dropPrepared();
        m_current = std::make_unique<RunWalk>(m_catalog, m_pass, m_progress, position);
    }
    prepareAfter(m_current->last());
    return *m_current;
}

void WithinListRuns::prepareAfter(std::size_t position) {
    const SearchContext& context = *m_catalog.context;
    if (context.workers().threadCount() == 0)
        return;
    const std::size_t count = m_catalog.size();
    while (position + 1 < count &&
           m_catalog.sortedKeys[position + 1] != m_catalog.sortedKeys[position])
        ++position;
    if (position + 1 >= count || runEnd(m_catalog, position) - position > MOST_PREPARED_FILES)
        return;
    // The two runs' pictures share one budget.
    const std::uint64_t used = m_current ? m_current->speculationBytes() : 0;
    const std::uint64_t budget = used < DECODE_BUDGET_BYTES ? DECODE_BUDGET_BYTES - used : 0;
    m_preparedFirst = position;
    m_prepared = context.workers().submit([this, position, budget] {
        auto walk =
            std::make_unique<RunWalk>(m_catalog, m_pass, m_progress, position, RunStart::Ahead);
        walk->startAhead(budget);
        return walk;
    });
}

void WithinListRuns::dropPrepared() {
    if (!m_prepared.valid())
        return;
    try {
        m_prepared.get();
    } catch (...) {
        // Nothing of a walk never taken was shown or decided.
    }
}

} // namespace varnock
