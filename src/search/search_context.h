#pragma once

#include "platform/file_system_view.h"
#include "platform/image_decoder.h"
#include "platform/trash.h"
#include "search/failed_samples.h"
#include "search/folder_rows.h"
#include "search/job_events.h"
#include "search/search_request.h"
#include "search/search_tuning.h"

#include <memory>
#include <mutex>
#include <shared_mutex>

namespace varnock {

class WorkerPool;

// Files recycled during a job. The job thread adds to it while workers preparing the next run
// of equal keys read it.
class RemovedFiles final {
public:
    explicit RemovedFiles(FileIdentitySet files = {}) : m_files(std::move(files)) {}

    bool contains(const FileIdentity& identity) const {
        std::shared_lock lock(m_mutex);
        return m_files.contains(identity);
    }
    void insert(const FileIdentity& identity) {
        std::unique_lock lock(m_mutex);
        m_files.insert(identity);
    }
    void clear() {
        std::unique_lock lock(m_mutex);
        m_files.clear();
    }

private:
    mutable std::shared_mutex m_mutex;
    FileIdentitySet m_files;
};

// What one search job works with, shared by its catalogues and passes.
struct SearchContext {
    SearchContext(JobEvents* events, FolderRows* rows, Trash* trash, const ImageDecoder* decoder,
                  FileIdentitySet removedFiles = {}, SearchTuning tuning = {});
    ~SearchContext();

    // None of the four is owned; each outlives the job.
    JobEvents* events { nullptr };
    FolderRows* rows { nullptr };
    // Takes each file the search recycles, on the job thread.
    Trash* trash { nullptr };
    const ImageDecoder* decoder { nullptr };
    // What every listing and look of the job goes through; not owned.
    const FileSystemView* view { &systemFileSystem() };
    MovesWording movesWording { MovesWording::Moved };
    // Left out of every walk, folders with all they hold; none when null. Not owned.
    const PathPatterns* excluded { nullptr };
    // Files recycled during this job. They count as gone for every later pair, whichever path
    // reaches them, in a dry run as in a real one. Written by the job thread only.
    RemovedFiles removedFiles;
    // Files whose samples the fast walk could not build in this job.
    FailedSamples failedSamples;
    SearchTuning tuning;

    // The fast walk's helpers, started when the job thread first asks for them. The plain walk
    // never asks.
    WorkerPool& workers() const;
    // What the fast walk's decodes running side by side hold of the decoder's own buffers: those
    // of the samples, and of the full tests that decode as they compare.
    MemoryGate& decodeMemory() const { return m_decodeMemory; }

private:
    mutable std::unique_ptr<WorkerPool> m_workers;
    mutable MemoryGate m_decodeMemory;
};

} // namespace varnock
