#include "maintenance_jobs.h"

#include "platform/folder_walk.h"

#include <cassert>
#include <optional>
#include <utility>
#include <vector>

namespace varnock {

namespace {

// A job's walk, which tells the job's front end what it could not walk.
class JobWalk : public FolderVisitor {
public:
    explicit JobWalk(const JobRequest& job) : m_job(job) {}

    void notWalked(const std::string& path, std::string_view reason) override {
        m_job.events->notWalked(path, reason);
    }

protected:
    const JobRequest& m_job;
};

// The empty-subfolder job as a walk.
class EmptyFolderDeletion final : public JobWalk {
public:
    EmptyFolderDeletion(const EmptySubfoldersRequest& work, const JobRequest& job)
        : JobWalk(job), m_work(work) {}

    Result<std::vector<DirectoryEntry>> listFolder(const FolderHandle& handle,
                                                   const std::string& folder) override {
        return m_work.view->listFolder(handle, folder, EntryTimes::Skip);
    }

    void enterFolder(const std::string&) override { m_subfolders.emplace_back(); }

    void leaveFolder(const WalkedFolder& folder, const std::vector<DirectoryEntry>&) override {
        if (folder.handle)
            deleteEmptyOnes(*folder.handle, m_subfolders.back());
        m_subfolders.pop_back();
        if (!m_subfolders.empty())
            m_subfolders.back().push_back({ folder.path, folder.name });
    }

private:
    struct Subfolder {
        std::string path;
        std::string name;
    };

    // Each subfolder is opened from folder again, never through a link, and goes from there: one
    // swapped for a link since it was walked is no empty folder.
    void deleteEmptyOnes(const FolderHandle& folder, const std::vector<Subfolder>& subfolders) {
        // Stop leaves every level still being walked without deleting anything.
        if (m_job.flags->stop)
            return;
        for (const Subfolder& subfolder : subfolders) {
            const auto handle = folder.openSubfolder(subfolder.name);
            // A folder that cannot be listed is not empty, as the trash could not take it either.
            if (!handle || !m_work.view->isFolderEmpty(*handle, subfolder.path))
                continue;
            m_job.events->itemText(subfolder.path);
            recycle(folder, subfolder.name, subfolder.path);
        }
    }

    void recycle(const FolderHandle& folder, const std::string& name, const std::string& path) {
        RecycleRequest request;
        request.what = RecycleWhat::Folder;
        request.path = path;
        const TrashResult result = m_work.trash->moveToTrash(folder, name, path);
        if (!result.moved) {
            m_job.events->fileRefused(request, RefusedBy::Trash, result.error);
            return;
        }
        m_job.events->fileMoved(request, result.item);
    }

    const EmptySubfoldersRequest& m_work;
    // The direct subfolders of each folder on the walk, in listing order.
    std::vector<std::vector<Subfolder>> m_subfolders;
};

bool isCreationTimeJob(const FolderTimesRequest& work) {
    return work.which == FolderTime::Creation;
}

SetTimeOutcome setFolderTime(const FolderTimesRequest& work, const WalkedFolder& folder,
                             FileTime time) {
    if (work.which == FolderTime::Creation && !work.times->canSetCreationTime())
        return SetTimeResult::Unsupported;
    if (!folder.handle)
        return { SetTimeResult::Failed, "the folder could not be opened" };
    return work.times->setTime(*folder.handle, folder.path, work.which, time);
}

// Sets the job's time on folder through the request's setter and reports it.
SetTimeResult stampFolder(const FolderTimesRequest& work, const JobRequest& job,
                          const WalkedFolder& folder, FileTime time) {
    SetTimeOutcome outcome = setFolderTime(work, folder, time);
    job.events->folderStamped(
        FolderStamp { folder.path, work.which, time, outcome.result, std::move(outcome.reason) });
    return outcome.result;
}

// Creation times keep the oldest, modification times the newest; a time of 0 is no time.
void mergeTime(const FolderTimesRequest& work, FileTime& into, FileTime time) {
    if (!time.isSet())
        return;
    const bool better = isCreationTimeJob(work) ? time < into : time > into;
    if (!into.isSet() || better)
        into = time;
}

// The folder-times jobs as a walk.
class ContentTimeCollection final : public JobWalk {
public:
    ContentTimeCollection(const FolderTimesRequest& work, const JobRequest& job)
        : JobWalk(job), m_work(work) {}

    Result<std::vector<DirectoryEntry>> listFolder(const FolderHandle& handle,
                                                   const std::string& folder) override {
        return m_work.view->listFolder(handle, folder, EntryTimes::Read);
    }

    void enterFolder(const std::string&) override { m_found.emplace_back(); }

    void visitFile(const DirectoryEntry& entry) override {
        mergeTime(m_work, m_found.back(), entry.lastWriteTime);
    }

    // Also for a subfolder cut short by stop, with what it had found by then.
    void leaveFolder(const WalkedFolder& folder, const std::vector<DirectoryEntry>&) override {
        const FileTime found = m_found.back();
        m_found.pop_back();
        if (m_found.empty()) {
            m_result = found;
            return;
        }
        if (!found.isSet())
            return;
        mergeTime(m_work, m_found.back(), found);
        stampFolder(m_work, m_job, folder, found);
    }

    // The oldest or newest file time below the starting folder.
    FileTime result() const { return m_result; }

private:
    const FolderTimesRequest& m_work;
    // The oldest or newest file time so far below each folder on the walk.
    std::vector<FileTime> m_found;
    FileTime m_result;
};

void sendFolderDates(const JobRequest& job, const FileSystemView& view, ListId list,
                     const std::string& folder) {
    const auto times = view.folderTimes(folder);
    if (!times)
        return;
    job.events->folderDatesChanged(FolderDatesUpdate { list, folder, *times });
}

// The jobs stay on the folder's own file system: a disk mounted below it is not its content.
void walkForJob(const FileSystemView& view, const std::string& folder, const JobRequest& job,
                FolderVisitor& visitor) {
    job.progress->addNotFollowed(
        walkFolderTree(view, folder, OtherFileSystems::StayOut, job.flags->stop, visitor));
}

} // namespace

void deleteEmptySubfolders(const EmptySubfoldersRequest& work, const JobRequest& job) {
    EmptyFolderDeletion deletion { work, job };
    walkForJob(*work.view, work.folder, job, deletion);
}

FileTime collectContentTimes(const FolderTimesRequest& work, const JobRequest& job) {
    ContentTimeCollection collection { work, job };
    walkForJob(*work.view, work.folder, job, collection);
    return collection.result();
}

void runEmptySubfoldersJob(const EmptySubfoldersRequest& work, const JobRequest& job,
                           SearchProgress& progress) {
    assert(job.flags && job.events && job.progress && work.trash &&
           "the job needs its flags, events, progress and trash");
    // The viewer's statistics line then carries no pass prefix.
    progress.passNumber = 0;
    deleteEmptySubfolders(work, job);
    if (!job.flags->stop)
        sendFolderDates(job, *work.view, work.list, work.folder);
}

void runFolderTimesJob(const FolderTimesRequest& work, const JobRequest& job) {
    assert(job.flags && job.events && job.progress && work.times &&
           "the job needs its flags, events, progress and times");
    if (isCreationTimeJob(work) && !work.times->canSetCreationTime())
        job.events->statusText(translated(CREATION_TIME_UNSUPPORTED_TEXT.data()));
    const FileTime found = collectContentTimes(work, job);
    if (job.flags->stop)
        return;
    if (!found.isSet())
        return;
    // The starting folder is the user's choice, taken as given.
    WalkedFolder folder { work.folder, {}, std::nullopt, std::nullopt };
    if (auto handle = FolderHandle::open(work.folder))
        folder.handle = std::move(*handle);
    // The folder's own times end the job also when its stamp failed, which said why.
    if (stampFolder(work, job, folder, found) == SetTimeResult::Unsupported)
        return;
    sendFolderDates(job, *work.view, work.list, work.folder);
}

JobWork maintenanceWork(MaintenanceKind kind, std::string folder, ListId list,
                        const MaintenanceTools& tools) {
    switch (kind) {
    case MaintenanceKind::DeleteEmptySubfolders:
        return EmptySubfoldersRequest { std::move(folder), list, tools.trash, tools.view };
    case MaintenanceKind::FolderCreatedOldest:
        return FolderTimesRequest { std::move(folder), list, FolderTime::Creation, tools.times,
                                    tools.view };
    case MaintenanceKind::FolderModifiedNewest:
        break;
    }
    return FolderTimesRequest { std::move(folder), list, FolderTime::LastWrite, tools.times,
                                tools.view };
}

void runMaintenanceJob(const JobRequest& job, SearchProgress& progress) {
    if (const auto* work = std::get_if<EmptySubfoldersRequest>(&job.work))
        runEmptySubfoldersJob(*work, job, progress);
    else if (const auto* work = std::get_if<FolderTimesRequest>(&job.work))
        runFolderTimesJob(*work, job);
}

} // namespace varnock
