#pragma once

#include "platform/file_system_view.h"
#include "platform/folder_stamp.h"
#include "platform/trash.h"

#include <map>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

namespace varnock {

// The disk as a real run would have left it: what the dry run's trash took is gone, and the
// folder times its jobs set are there. A trash moves one directory entry, so it is the entry
// (the folder's identity and the name) that goes, not the file: another hard link to the file
// stays, while a folder that went takes everything below it, by whatever path it is reached.
// Safe to read from any thread while the job thread records.
class DryRunFileSystem final : public FileSystemView {
public:
    Result<std::vector<DirectoryEntry>> listDirectory(const std::string& folder,
                                                      EntryTimes times) const override;
    Result<FileStamp> stat(const std::string& path) const override;
    bool isDirectory(const std::string& path) const override;
    bool isDirectoryEmpty(const std::string& path) const override;
    std::optional<FolderTimes> folderTimes(const std::string& path) const override;
    Result<std::vector<DirectoryEntry>> listFolder(const FolderHandle& folder,
                                                   const std::string& path,
                                                   EntryTimes times) const override;
    bool isFolderEmpty(const FolderHandle& folder, const std::string& path) const override;

    // The entry at path went to the trash, now, which changes its folder's modification time.
    void remove(const std::string& path);
    // The folder at path was given this time.
    void setTime(const std::string& path, FolderTime which, FileTime time);

private:
    using Entry = std::pair<FileIdentity, std::string>;

    // These expect the lock held.
    bool isGone(const std::string& path) const;
    bool isRemovedEntry(const Result<FileStamp>& folder, const std::string& name) const;
    std::optional<FolderTimes> timesOf(const std::string& path) const;
    void changeTime(const std::string& path, FolderTime which, FileTime time);

    mutable std::shared_mutex m_mutex;
    std::set<Entry> m_removedEntries;
    FileIdentitySet m_removedFolders;
    std::map<FileIdentity, FolderTimes> m_changedTimes;
};

// For a dry run: takes every item without touching it that the real trash would not refuse as
// far as it can tell beforehand, remembers what it was given, and has the view see it gone.
class RecordingTrash final : public Trash {
public:
    // real: the trash a real run would move to (may be null: then every item is taken).
    explicit RecordingTrash(DryRunFileSystem& view, const Trash* real = nullptr)
        : m_view(view), m_real(real) {}

    TrashResult moveToTrash(const std::string& path) override {
        if (const auto reason = foreseenRefusal(path))
            return { false, "would fail: " + *reason, {} };
        const std::lock_guard lock(m_mutex);
        m_view.remove(path);
        m_paths.push_back(path);
        TrashResult result;
        result.moved = true;
        result.item.originalPath = path;
        result.item.lastLink = !hasOtherHardLinks(path);
        return result;
    }
    std::optional<std::string> foreseenRefusal(const std::string& path) const override {
        return m_real ? m_real->foreseenRefusal(path) : std::nullopt;
    }
    std::vector<std::string> paths() const {
        const std::lock_guard lock(m_mutex);
        return m_paths;
    }

private:
    DryRunFileSystem& m_view;
    const Trash* m_real;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_paths;
};

// For a dry run: changes nothing on disk and reports every time as set, as a dry run cannot know
// whether the folder would take it; the view shows it set. What the system cannot set at all it
// still says so.
class DryRunFileTimes final : public FileTimeSetter {
public:
    explicit DryRunFileTimes(DryRunFileSystem& view) : m_view(view) {}

    bool canSetCreationTime() const override { return varnock::canSetCreationTime(); }
    SetTimeOutcome setTime(const FolderHandle&, const std::string& path, FolderTime which,
                           FileTime time) override {
        m_view.setTime(path, which, time);
        return SetTimeResult::Done;
    }

private:
    DryRunFileSystem& m_view;
};

} // namespace varnock
