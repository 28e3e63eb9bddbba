#include "platform/freedesktop/trash_read_back.h"

#include "platform/freedesktop/put_back.h"
#include "platform/freedesktop/trash_record.h"
#include "platform/trash_folders.h"

#include <dirent.h>
#include <memory>
#include <optional>
#include <vector>

namespace varnock {

namespace {

bool isIdentity(const std::string& path, const FileIdentity& identity) {
    const auto stamp = statEntry(path);
    return stamp && stamp->identity == identity;
}

struct DirectoryClose {
    void operator()(DIR* directory) const { closedir(directory); }
};

// Names in folder whose entries carry inode, as the listing tells without a stat for each name.
std::vector<std::string> namesWithInode(const std::string& folder, std::uint64_t inode) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, DirectoryClose> directory { opendir(folder.c_str()) };
    if (!directory)
        return names;
    while (const dirent* entry = readdir(directory.get())) {
        if (entry->d_ino == inode)
            names.emplace_back(entry->d_name);
    }
    return names;
}

} // namespace

// GIO keeps the name when it is free, so that is looked at first, then the names the listing
// gives the inode; only where a file system's listing tells other inodes than stat does, every
// name, as GIO's choice of another name is its own.
std::optional<FoundTrashedItem> findTrashedItem(const std::string& path,
                                                const FileIdentity& identity) {
    const std::string parent = parentFolder(path);
    const std::string name = path.substr(parent == "/" ? 1 : parent.size() + 1);
    for (const TrashFolder& trash : trashFoldersFor({ parent })) {
        const std::string files = trash.path + "/files/";
        const auto found = [&](const std::string& trashedName) {
            return FoundTrashedItem { { path, files + trashedName,
                                        trash.path + "/info/" + trashedName + ".trashinfo" },
                                      trash.base };
        };
        if (isIdentity(files + name, identity))
            return found(name);
        for (const std::string& candidate : namesWithInode(files, identity.fileIndex)) {
            if (isIdentity(files + candidate, identity))
                return found(candidate);
        }
        const auto entries = listDirectory(files, EntryTimes::Skip);
        if (!entries)
            continue;
        for (const DirectoryEntry& entry : *entries) {
            if (isIdentity(files + entry.name, identity))
                return found(entry.name);
        }
    }
    return std::nullopt;
}

TrashResult readBackTrashed(const std::string& path, const FileIdentity& identity) {
    const auto found = findTrashedItem(path, identity);
    if (!found)
        return { false, "The trash reported the move, but the file was not found in it.", {} };
    const TrashInfo info = loadTrashInfo(found->item.infoPath, found->trashBase);
    std::string problem = info.problem;
    if (problem.empty() && *info.originalPath != path)
        problem = "it names " + *info.originalPath;
    if (problem.empty())
        return { true, {}, found->item };
    const PutBackResult back = putBack(found->item, {});
    const std::string reason = "The trash kept no complete record of the file (" + problem + ")";
    if (back.outcome == PutBackOutcome::Restored)
        return { false, reason + "; it was put back.", {} };
    return { false, reason + " and it could not be put back: " + back.error, found->item };
}

} // namespace varnock
