#include "maintenance_jobs.h"

#include <cassert>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

namespace varnock {

namespace {

// One folder of a depth-first walk while it is being walked, with what the job gathers for it.
template <typename Gathered> struct WalkLevel {
    std::string folder {};
    std::optional<FileIdentity> identity {};
    std::vector<DirectoryEntry> entries {};
    std::size_t next { 0 };
    Gathered gathered {};
};

// Walks folder depth first in listing order and returns what the job gathered for it. The stop
// flag is tested before every entry; a level that finds it set ends at once. The job supplies:
//   Gathered                                  what one level collects
//   listFolder(folder)                        the entries to walk, none when unreadable
//   visitFile(gathered, entry)
//   endLevel(gathered)                        once the level's entries are done or cut short
//   endSubfolder(parent, subfolder, gathered) after endLevel of each subfolder
// The levels live on the heap, so the depth of a tree never reaches the thread's stack. A folder
// already on the walk (reached again through a link) is passed over: entering it would never
// end, and it holds nothing the walk has not already reached.
template <typename Job>
typename Job::Gathered walkFolderTree(const std::string& folder, const std::atomic<bool>& stop,
                                      Job& job) {
    using Level = WalkLevel<typename Job::Gathered>;
    std::vector<Level> levels;
    FileIdentitySet onWalk;
    const auto enter = [&](std::string path) {
        Level level { std::move(path) };
        // A folder that cannot even be looked at is walked as one without entries.
        if (const auto stamp = statPath(level.folder)) {
            if (!onWalk.insert(stamp->identity).second)
                return;
            level.identity = stamp->identity;
            level.entries = job.listFolder(level.folder).value_or(std::vector<DirectoryEntry> {});
        }
        levels.push_back(std::move(level));
    };

    enter(folder);
    while (true) {
        assert(!levels.empty() && "the starting folder is never passed over");
        Level& level = levels.back();
        if (level.next < level.entries.size() && !stop) {
            const DirectoryEntry& entry = level.entries[level.next++];
            auto path = joinPath(level.folder, entry.name);
            // Too long for the platform: skipped rather than cut.
            if (!path)
                continue;
            if (!entry.isDirectory) {
                job.visitFile(level.gathered, entry);
                continue;
            }
            // May move the levels, so nothing of level or entry is used after it.
            enter(std::move(*path));
            continue;
        }
        job.endLevel(level.gathered);
        Level finished = std::move(level);
        levels.pop_back();
        if (finished.identity)
            onWalk.erase(*finished.identity);
        if (levels.empty())
            return std::move(finished.gathered);
        job.endSubfolder(levels.back().gathered, finished.folder, finished.gathered);
    }
}

// Kind 6 as a walk. A real run's disk shows what it removed; a dry run removes nothing, so it
// remembers what it handed to the trash and treats that as gone.
class EmptyFolderDeletion {
public:
    // The direct subfolders of one folder, in listing order.
    using Gathered = std::vector<std::string>;

    explicit EmptyFolderDeletion(const JobRequest& request) : m_request(request) {}

    std::optional<std::vector<DirectoryEntry>> listFolder(const std::string& folder) const {
        auto entries = listDirectory(folder, EntryTimes::Skip);
        if (!entries || nothingRemembered())
            return entries;
        std::erase_if(*entries, [&](const DirectoryEntry& entry) {
            if (!entry.isDirectory)
                return false;
            const auto path = joinPath(folder, entry.name);
            return path && isGone(*path);
        });
        return entries;
    }

    void visitFile(Gathered&, const DirectoryEntry&) {}

    void endLevel(const Gathered& subfolders) {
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

    void endSubfolder(Gathered& parent, const std::string& subfolder, const Gathered&) {
        parent.push_back(subfolder);
    }

private:
    bool nothingRemembered() const { return m_recycledFolders.empty() && m_recycledLinks.empty(); }

    // True when a dry run has handed the folder, or the folder a link leads to, to the trash.
    bool isGone(const std::string& path) const {
        if (nothingRemembered())
            return false;
        if (m_recycledLinks.contains(path))
            return true;
        const auto stamp = statPath(path);
        return stamp && m_recycledFolders.contains(stamp->identity);
    }

    // A folder that cannot be listed is not empty, as the trash could not take it either.
    bool countsAsEmpty(const std::string& path) const {
        if (nothingRemembered())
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
        // The trash takes a link itself, not the folder it leads to.
        std::error_code error;
        if (std::filesystem::is_symlink(path, error)) {
            m_recycledLinks.insert(path);
            return;
        }
        if (const auto stamp = statPath(path))
            m_recycledFolders.insert(stamp->identity);
    }

    const JobRequest& m_request;
    FileIdentitySet m_recycledFolders;
    std::set<std::string> m_recycledLinks;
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
class ContentTimeCollection {
public:
    // The oldest or newest file time below one folder so far.
    using Gathered = FileTime;

    explicit ContentTimeCollection(const JobRequest& request) : m_request(request) {}

    std::optional<std::vector<DirectoryEntry>> listFolder(const std::string& folder) const {
        return listDirectory(folder, EntryTimes::Read);
    }

    void visitFile(Gathered& gathered, const DirectoryEntry& entry) {
        mergeTime(m_request, gathered, entry.lastWriteTime);
    }

    void endLevel(const Gathered&) {}

    // Also for a subfolder cut short by stop, with what it had found by then.
    void endSubfolder(Gathered& parent, const std::string& subfolder, const Gathered& gathered) {
        if (!gathered.isSet())
            return;
        mergeTime(m_request, parent, gathered);
        stampFolder(m_request, subfolder, gathered);
    }

private:
    const JobRequest& m_request;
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

} // namespace

void deleteEmptySubfolders(const std::string& folder, const JobRequest& request) {
    EmptyFolderDeletion job { request };
    walkFolderTree(folder, request.flags->stop, job);
}

void collectContentTimes(const std::string& folder, const JobRequest& request, FileTime& oldest,
                         FileTime& newest) {
    ContentTimeCollection job { request };
    const FileTime found = walkFolderTree(folder, request.flags->stop, job);
    mergeTime(request, isCreationTimeJob(request) ? oldest : newest, found);
}

void runMaintenanceJob(const JobRequest& request, SearchProgress& progress) {
    assert(request.flags && request.window && "a maintenance job needs its flags and window");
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
