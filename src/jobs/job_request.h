#pragma once

#include "jobs/put_back_job.h"
#include "platform/file_system_view.h"
#include "platform/folder_stamp.h"
#include "platform/trash.h"
#include "search/job_events.h"
#include "search/search_progress.h"
#include "search/search_request.h"

#include <atomic>
#include <string>
#include <variant>

namespace varnock {

// Shared by the window thread and the job thread for the life of the program.
struct JobFlags {
    // Set by the window thread when it starts a job, cleared by the job thread at its very end.
    std::atomic<bool> busy { false };
    // Set by Stop; cleared by every start.
    std::atomic<bool> stop { false };
    std::atomic<int> threadCount { 0 };
};

// A dry run decides everything a real run would, changes nothing on disk, and reports the same.
enum class JobEffects { Apply, DryRun };

// Moves the empty subfolders of one folder of a list to the trash.
struct EmptySubfoldersRequest {
    std::string folder;
    ListId list { ListId::A }; // the list the command came from
    Trash* trash { nullptr };  // not owned; outlives the job
    // What the job sees of the disk; for a dry run, what its trash left of it. Not owned.
    const FileSystemView* view { &systemFileSystem() };
};

// Stamps each folder below one folder of a list, the folder included, with the oldest creation
// time or the newest modification time of the files below it.
struct FolderTimesRequest {
    std::string folder;
    ListId list { ListId::A }; // the list the command came from
    FolderTime which { FolderTime::LastWrite };
    FileTimeSetter* times { nullptr }; // not owned; outlives the job
    // What the job sees of the disk; for a dry run, with the times it would have set. Not owned.
    const FileSystemView* view { &systemFileSystem() };
};

using JobWork =
    std::variant<SearchRequest, EmptySubfoldersRequest, FolderTimesRequest, PutBackRequest>;

// One job and what it reports to. None of the pointers is owned: each outlives the job.
struct JobRequest {
    JobWork work;
    JobFlags* flags { nullptr };
    JobEvents* events { nullptr };
    SearchProgress* progress { nullptr };
};

} // namespace varnock
