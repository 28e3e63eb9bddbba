#pragma once

#include "platform/file_system.h"
#include "platform/image_decoder.h"
#include "search/search_tuning.h"
#include "search/search_window.h"
#include "search/worker_pool.h"

#include <memory>
#include <unordered_set>

namespace varnock {

using FileIdentitySet = std::unordered_set<FileIdentity, FileIdentityHash>;

// What one search job works with, shared by its catalogues and passes.
struct SearchContext {
    SearchContext(SearchWindow* window, const ImageDecoder* decoder,
                  FileIdentitySet removedFiles = {}, SearchTuning tuning = {});

    SearchWindow* window { nullptr };
    const ImageDecoder* decoder { nullptr };
    // Files recycled during this job. They count as gone for every later pair, whichever path
    // reaches them, in a dry run as in a real one. Written by the job thread only, while no
    // worker reads it.
    FileIdentitySet removedFiles;
    SearchTuning tuning;

    bool fastWalk() const { return tuning.method == WalkMethod::Fast; }
    // The fast walk's helpers, started when first asked for; call from the job thread.
    WorkerPool& workers() const;

private:
    mutable std::unique_ptr<WorkerPool> m_workers;
};

} // namespace varnock
