#pragma once

#include "jobs/job_request.h"
#include "platform/file_system.h"
#include "texts/translation.h"

#include <string>
#include <string_view>

namespace varnock {

// Shown in the first part of the status bar when a creation-time job runs where a folder's
// creation time cannot be set: the job then changes nothing and says so (shown translated).
inline constexpr std::string_view CREATION_TIME_UNSUPPORTED_TEXT =
    translatable("作成日はこのシステムでは設定できません");

// The folder jobs the list menus and the headless front end start.
enum class MaintenanceKind { DeleteEmptySubfolders, FolderCreatedOldest, FolderModifiedNewest };

// What the folder jobs work with; none of it is owned.
struct MaintenanceTools {
    Trash* trash { nullptr };
    FileTimeSetter* times { nullptr };
    // A dry run's view shows what its trash and times did.
    const FileSystemView* view { &systemFileSystem() };
};

// The request of a folder job on folder, a row of list.
JobWork maintenanceWork(MaintenanceKind kind, std::string folder, ListId list,
                        const MaintenanceTools& tools);

// Every empty subfolder below the request's folder goes to the request's trash; the folder itself
// stays. A folder's own empty descendants are tried before the folder, and the direct subfolders
// of a folder are tried in listing order once its whole listing has been walked, each tested for
// emptiness at that moment, as the request's view shows it. A level whose walk ends with the stop
// flag set deletes nothing.
void deleteEmptySubfolders(const EmptySubfoldersRequest& work, const JobRequest& job);

// The oldest (for creation times) or newest (for modification times) last-write time of every
// file below the request's folder, none when there is no file. Each subfolder with a file below it
// is stamped with its own subtree's value as soon as its walk ends; every stamp, and in a dry run
// every stamp that would be made, is reported.
FileTime collectContentTimes(const FolderTimesRequest& work, const JobRequest& job);

// Run the folder jobs as the job thread does, the starting folder's stamp and the date update of
// its row included. The request must carry flags, events and the progress. The walks follow no
// link below the folder and stay on its file system (walkFolderTree); what they passed over is
// added to the progress.
void runEmptySubfoldersJob(const EmptySubfoldersRequest& work, const JobRequest& job,
                           SearchProgress& progress);
void runFolderTimesJob(const FolderTimesRequest& work, const JobRequest& job);

// Runs the request's folder job; a search request does nothing.
void runMaintenanceJob(const JobRequest& job, SearchProgress& progress);

} // namespace varnock
