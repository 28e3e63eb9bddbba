#include "platform/dry_run_file_system.h"

#include "platform/text_format.h"

namespace varnock {

namespace {

// A path as the folder its last entry lies in and that entry's name; "." for a bare name.
std::pair<std::string, std::string> splitLast(std::string_view path) {
    while (path.size() > 1 && isPathSeparator(path.back()))
        path.remove_suffix(1);
    std::size_t start = path.size();
    while (start > 0 && !isPathSeparator(path[start - 1]))
        --start;
    if (start == 0)
        return { ".", std::string(path) };
    return { parentFolder(path), std::string(path.substr(start)) };
}

// What the disk would answer for an entry the run moved away.
Failure goneAnswer() {
    return Failure { "No such file or directory" };
}

bool isRealFolder(const std::string& path) {
    const auto stamp = statEntry(path);
    return stamp && stamp->kind == FileKind::Folder;
}

} // namespace

bool DryRunFileSystem::isRemovedEntry(const Result<FileStamp>& folder,
                                      const std::string& name) const {
    return folder && m_removedEntries.contains(Entry { folder->identity, name });
}

// Climbs from the path towards its top, testing at each step the folder's identity and then its
// entry in the folder above. With "b" removed from "/a", the path "/a/b/c" passes the test for "c"
// and is found gone one step up, at "b".
bool DryRunFileSystem::isGone(const std::string& path) const {
    // This test alone is enough, because remove never records a folder without also recording an
    // entry.
    if (m_removedEntries.empty())
        return false;
    // Each folder on the way may have gone under any of its names, or this name of it.
    std::string current = path;
    auto stamp = statPath(current);
    while (true) {
        if (stamp && m_removedFolders.contains(stamp->identity))
            return true;
        auto [folder, name] = splitLast(current);
        // The climb ends at "/" (empty name) or at "." for a relative path.
        if (name.empty() || name == "." || folder == current)
            return false;
        auto folderStamp = statPath(folder);
        if (isRemovedEntry(folderStamp, name))
            return true;
        current = std::move(folder);
        stamp = std::move(folderStamp);
    }
}

std::optional<FolderTimes> DryRunFileSystem::timesOf(const std::string& path) const {
    auto times = readFolderTimes(path);
    const auto stamp = statPath(path);
    if (times && stamp) {
        if (const auto changed = m_changedTimes.find(stamp->identity);
            changed != m_changedTimes.end())
            times = changed->second;
    }
    return times;
}

// Starts from timesOf rather than from the disk, so setting one time keeps the other if an earlier
// call changed it. A path that cannot be looked up records nothing.
void DryRunFileSystem::changeTime(const std::string& path, FolderTime which, FileTime time) {
    const auto stamp = statPath(path);
    auto times = timesOf(path);
    if (!stamp || !times)
        return;
    if (which == FolderTime::Creation)
        times->creationTime = time;
    else
        times->lastWriteTime = time;
    m_changedTimes[stamp->identity] = *times;
}

Result<std::vector<DirectoryEntry>> DryRunFileSystem::listDirectory(const std::string& folder,
                                                                    EntryTimes times) const {
    auto handle = FolderHandle::open(folder);
    if (!handle)
        return Failure { handle.reason() };
    return listFolder(*handle, folder, times);
}

Result<std::vector<DirectoryEntry>> DryRunFileSystem::listFolder(const FolderHandle& folder,
                                                                 const std::string& path,
                                                                 EntryTimes times) const {
    const std::shared_lock lock(m_mutex);
    if (isGone(path))
        return goneAnswer();
    auto entries = folder.list(times);
    if (!entries || (m_removedEntries.empty() && m_changedTimes.empty()))
        return entries;
    const auto self = folder.stamp();
    // Only folders may have gone or changed under another name; a link stays whatever it leads to.
    const auto folderStamp = [&](const DirectoryEntry& entry) -> std::optional<FileStamp> {
        if (!entry.isDirectory || entry.isLink)
            return std::nullopt;
        return folder.entryStamp(entry.name).valueOrNone();
    };
    std::erase_if(*entries, [&](const DirectoryEntry& entry) {
        if (isRemovedEntry(self, entry.name))
            return true;
        if (m_removedFolders.empty())
            return false;
        const auto stamp = folderStamp(entry);
        return stamp && m_removedFolders.contains(stamp->identity);
    });
    if (times == EntryTimes::Read && !m_changedTimes.empty()) {
        for (DirectoryEntry& entry : *entries) {
            const auto stamp = folderStamp(entry);
            if (!stamp)
                continue;
            if (const auto changed = m_changedTimes.find(stamp->identity);
                changed != m_changedTimes.end())
                entry.lastWriteTime = changed->second.lastWriteTime;
        }
    }
    return entries;
}

bool DryRunFileSystem::isFolderEmpty(const FolderHandle& folder, const std::string& path) const {
    const auto entries = listFolder(folder, path, EntryTimes::Skip);
    return entries && entries->empty();
}

Result<FileStamp> DryRunFileSystem::stat(const std::string& path) const {
    const std::shared_lock lock(m_mutex);
    if (isGone(path))
        return goneAnswer();
    auto stamp = statPath(path);
    // A folder's own stamp carries the time the run gave it.
    if (stamp) {
        if (const auto changed = m_changedTimes.find(stamp->identity);
            changed != m_changedTimes.end())
            stamp->lastWriteTime = changed->second.lastWriteTime;
    }
    return stamp;
}

bool DryRunFileSystem::isDirectory(const std::string& path) const {
    const std::shared_lock lock(m_mutex);
    return !isGone(path) && varnock::isDirectory(path);
}

bool DryRunFileSystem::isDirectoryEmpty(const std::string& path) const {
    // Takes no lock here because listDirectory takes it, and one thread must not lock a
    // std::shared_mutex twice.
    const auto entries = listDirectory(path, EntryTimes::Skip);
    return entries && entries->empty();
}

std::optional<FolderTimes> DryRunFileSystem::folderTimes(const std::string& path) const {
    const std::shared_lock lock(m_mutex);
    if (isGone(path))
        return std::nullopt;
    return timesOf(path);
}

void DryRunFileSystem::remove(const std::string& path) {
    const std::unique_lock lock(m_mutex);
    const auto [folder, name] = splitLast(path);
    const auto folderStamp = statPath(folder);
    if (!folderStamp)
        return;
    // For a link only its entry is recorded, so the folder it leads to stays visible by its other
    // paths.
    if (isRealFolder(path)) {
        if (const auto stamp = statPath(path))
            m_removedFolders.insert(stamp->identity);
    }
    m_removedEntries.insert(Entry { folderStamp->identity, name });
    // Taking an entry out of a folder updates that folder's modification time, so the record does
    // the same.
    changeTime(folder, FolderTime::LastWrite, currentTime());
}

void DryRunFileSystem::setTime(const std::string& path, FolderTime which, FileTime time) {
    const std::unique_lock lock(m_mutex);
    changeTime(path, which, time);
}

} // namespace varnock
