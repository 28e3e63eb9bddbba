#include "maintenance_jobs.h"

#include "platform/folder_walk.h"

#include <cassert>
#include <optional>
#include <vector>

namespace varnock {

namespace {

// Kind 6 as a walk. A real run's disk shows what it removed; a dry run removes nothing, so it
// remembers what it handed to the trash and treats that as gone.
class EmptyFolderDeletion final : public FolderVisitor {
public:
    explicit EmptyFolderDeletion(const JobRequest& request) : m_request(request) {}

    std::optional<std::vector<DirectoryEntry>> listFolder(const std::string& folder) override {
        auto entries = listDirectory(folder, EntryTimes::Skip);
        if (!entries || m_recycledFolders.empty())
            return entries;
        // A link stays whatever became of what it leads to.
        std::erase_if(*entries, [&](const DirectoryEntry& entry) {
            if (!entry.isDirectory || entry.isLink)
                return false;
            const auto path = joinPath(folder, entry.name);
            return path && isGone(*path);
        });
        return entries;
    }

    void enterFolder(const std::string&) override { m_subfolders.emplace_back(); }

    void leaveFolder(const std::string& folder, const std::vector<DirectoryEntry>&) override {
        deleteEmptyOnes(m_subfolders.back());
        m_subfolders.pop_back();
        if (!m_subfolders.empty())
            m_subfolders.back().push_back(folder);
    }

private:
    void deleteEmptyOnes(const std::vector<std::string>& subfolders) {
        // Stop leaves every level still being walked without deleting anything.
        if (m_request.flags->stop)
            return;
        for (const std::string& subfolder : subfolders) {
            if (!countsAsEmpty(subfolder))
                continue;
            m_request.window->setStatusText(subfolder);
            recycle(subfolder);
        }
    }

    // True when a dry run has handed the folder to the trash.
    bool isGone(const std::string& path) const {
        const auto stamp = statPath(path);
        return stamp && m_recycledFolders.contains(stamp->identity);
    }

    // A folder that cannot be listed is not empty, as the trash could not take it either.
    bool countsAsEmpty(const std::string& path) {
        if (m_recycledFolders.empty())
            return isDirectoryEmpty(path);
        if (isGone(path))
            return false;
        const auto entries = listFolder(path);
        return entries && entries->empty();
    }

    void recycle(const std::string& path) {
        RecycleRequest request;
        request.what = RecycleWhat::Folder;
        request.path = path;
        const bool moved = m_request.window->recycle(request);
        if (!moved || m_request.effects == JobEffects::Apply)
            return;
        if (const auto stamp = statPath(path))
            m_recycledFolders.insert(stamp->identity);
    }

    const JobRequest& m_request;
    // The direct subfolders of each folder on the walk, in listing order.
    std::vector<std::vector<std::string>> m_subfolders;
    FileIdentitySet m_recycledFolders;
};

bool isCreationTimeJob(const JobRequest& request) {
    return request.kind == JobKind::JOB_FOLDER_CREATED_OLDEST;
}

SetTimeResult setFolderTime(const JobRequest& request, FolderTime which, const std::string& folder,
                            FileTime time) {
    if (which == FolderTime::Creation && !canSetCreationTime())
        return SetTimeResult::Unsupported;
    // A dry run cannot know whether the folder would take the time; it reports the intent.
    if (request.effects == JobEffects::DryRun)
        return SetTimeResult::Done;
    return which == FolderTime::Creation ? setCreationTime(folder, time)
                                         : setLastWriteTime(folder, time);
}

// Sets the job's time on folder, or in a dry run only decides to, and reports it to the window.
SetTimeResult stampFolder(const JobRequest& request, const std::string& folder, FileTime time) {
    const FolderTime which =
        isCreationTimeJob(request) ? FolderTime::Creation : FolderTime::LastWrite;
    const SetTimeResult result = setFolderTime(request, which, folder, time);
    request.window->folderStamped(FolderStamp { folder, which, time, result });
    return result;
}

// Kind 7 keeps the oldest time, kind 8 the newest; a time of 0 is no time.
void mergeTime(const JobRequest& request, FileTime& into, FileTime time) {
    if (!time.isSet())
        return;
    const bool better = isCreationTimeJob(request) ? time < into : time > into;
    if (!into.isSet() || better)
        into = time;
}

// Kinds 7 and 8 as a walk.
class ContentTimeCollection final : public FolderVisitor {
public:
    explicit ContentTimeCollection(const JobRequest& request) : m_request(request) {}

    std::optional<std::vector<DirectoryEntry>> listFolder(const std::string& folder) override {
        return listDirectory(folder, EntryTimes::Read);
    }

    void enterFolder(const std::string&) override { m_found.emplace_back(); }

    void visitFile(const DirectoryEntry& entry) override {
        mergeTime(m_request, m_found.back(), entry.lastWriteTime);
    }

    // Also for a subfolder cut short by stop, with what it had found by then.
    void leaveFolder(const std::string& folder, const std::vector<DirectoryEntry>&) override {
        const FileTime found = m_found.back();
        m_found.pop_back();
        if (m_found.empty()) {
            m_result = found;
            return;
        }
        if (!found.isSet())
            return;
        mergeTime(m_request, m_found.back(), found);
        stampFolder(m_request, folder, found);
    }

    // The oldest or newest file time below the starting folder.
    FileTime result() const { return m_result; }

private:
    const JobRequest& m_request;
    // The oldest or newest file time so far below each folder on the walk.
    std::vector<FileTime> m_found;
    FileTime m_result;
};

void sendFolderDates(const JobRequest& request) {
    const auto times = readFolderTimes(request.folder);
    if (!times)
        return;
    request.window->updateFolderDates(FolderDatesUpdate { request.list, request.folder, *times });
}

void runFolderTimeJob(const JobRequest& request) {
    const bool creation = isCreationTimeJob(request);
    if (creation && !canSetCreationTime())
        request.window->setStatusText(CREATION_TIME_UNSUPPORTED_TEXT);
    FileTime oldest;
    FileTime newest;
    collectContentTimes(request.folder, request, oldest, newest);
    if (request.flags->stop)
        return;
    const FileTime found = creation ? oldest : newest;
    if (!found.isSet())
        return;
    if (stampFolder(request, request.folder, found) != SetTimeResult::Done)
        return;
    sendFolderDates(request);
}

// The jobs stay on the folder's own file system: a disk mounted below it is not its content.
void walkForJob(const std::string& folder, const JobRequest& request, FolderVisitor& job) {
    request.progress->addNotFollowed(
        walkFolderTree(folder, OtherFileSystems::StayOut, request.flags->stop, job));
}

} // namespace

void deleteEmptySubfolders(const std::string& folder, const JobRequest& request) {
    EmptyFolderDeletion job { request };
    walkForJob(folder, request, job);
}

void collectContentTimes(const std::string& folder, const JobRequest& request, FileTime& oldest,
                         FileTime& newest) {
    ContentTimeCollection job { request };
    walkForJob(folder, request, job);
    mergeTime(request, isCreationTimeJob(request) ? oldest : newest, job.result());
}

void runMaintenanceJob(const JobRequest& request, SearchProgress& progress) {
    assert(request.flags && request.window && request.progress &&
           "a maintenance job needs its flags, window and progress");
    switch (request.kind) {
    case JobKind::JOB_DELETE_EMPTY_SUBFOLDERS:
        // The viewer's statistics line then carries no pass prefix.
        progress.passNumber = 0;
        deleteEmptySubfolders(request.folder, request);
        if (!request.flags->stop)
            sendFolderDates(request);
        return;
    case JobKind::JOB_FOLDER_CREATED_OLDEST:
    case JobKind::JOB_FOLDER_MODIFIED_NEWEST:
        runFolderTimeJob(request);
        return;
    case JobKind::JOB_FIND_SIMILAR:
        return;
    }
}

} // namespace varnock
