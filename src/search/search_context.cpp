/*
 * Gathers what one job shares and starts its worker threads on first use.
 */
#include "search/search_context.h"

#include "search/fast/decode_budget.h"
#include "search/fast/worker_pool.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace varnock {

SearchContext::SearchContext(JobEvents* events, FolderRows* rows, Trash* trash,
                             const ImageDecoder* decoder, FileIdentitySet removedFiles,
                             SearchTuning tuning)
    : events(events), rows(rows), trash(trash), decoder(decoder),
      removedFiles(std::move(removedFiles)), tuning(tuning), m_decodeMemory(DECODE_BUDGET_BYTES) {}

// Defined here because the header only declares WorkerPool, and unique_ptr needs the complete type
// to delete it.
SearchContext::~SearchContext() = default;

WorkerPool& SearchContext::workers() const {
    if (!m_workers) {
        // hardware_concurrency() may return 0, hence the floor of one. Eight threads mean seven
        // helpers; one means none.
        const int threads =
            tuning.threads > 0
                ? tuning.threads
                : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        // The job thread is one of them.
        m_workers = std::make_unique<WorkerPool>(threads - 1);
    }
    return *m_workers;
}

} // namespace varnock
