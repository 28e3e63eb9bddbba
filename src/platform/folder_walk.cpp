#include "platform/folder_walk.h"

#include "platform/trash_folders.h"

#include <cassert>
#include <utility>

namespace varnock {

namespace {

struct WalkLevel {
    WalkedFolder folder;
    std::vector<DirectoryEntry> entries;
    std::size_t next { 0 };
};

class FolderWalk {
public:
    FolderWalk(const FileSystemView& view, OtherFileSystems otherFileSystems,
               const std::atomic<bool>& stop, FolderVisitor& visitor)
        : m_view(view), m_otherFileSystems(otherFileSystems), m_stop(stop), m_visitor(visitor) {}

    NotFollowed run(const std::string& folder) {
        // What is in a trash is the trash's: moved or stamped there, it could never be put back.
        if (trashFolderHolding(folder)) {
            m_visitor.enterFolder(folder);
            m_visitor.notWalked(folder, "a trash folder or in one, never searched");
            m_visitor.leaveFolder(WalkedFolder { folder, {}, std::nullopt, std::nullopt }, {});
            return m_notFollowed;
        }
        // The view answers for a starting folder a dry run has taken away.
        const auto stamp = m_view.stat(folder);
        enter(folder, {}, stamp ? FolderHandle::open(folder) : Failure { stamp.reason() });
        while (!m_levels.empty()) {
            WalkLevel& level = m_levels.back();
            if (level.next < level.entries.size() && !m_stop) {
                const DirectoryEntry& entry = level.entries[level.next++];
                visit(level, entry);
                continue;
            }
            WalkLevel finished = std::move(level);
            m_levels.pop_back();
            if (finished.folder.identity)
                m_onWalk.erase(*finished.folder.identity);
            m_visitor.leaveFolder(finished.folder, finished.entries);
        }
        return m_notFollowed;
    }

private:
    // handle is the folder opened, or why it could not be.
    void enter(std::string folder, std::string name, Result<FolderHandle> handle) {
        m_visitor.enterFolder(folder);
        WalkLevel level {
            WalkedFolder { std::move(folder), std::move(name), std::nullopt, std::nullopt }, {}, 0
        };
        const std::string& path = level.folder.path;
        const auto stamp = handle ? handle->stamp() : Failure { handle.reason() };
        if (!stamp) {
            m_visitor.notWalked(path, stamp.reason());
        } else {
            level.folder.identity = stamp->identity;
            m_onWalk.insert(stamp->identity);
            auto entries = m_visitor.listFolder(*handle, path);
            if (entries)
                level.entries = std::move(*entries);
            else
                m_visitor.notWalked(path, entries.reason());
            level.folder.handle = std::move(*handle);
        }
        m_levels.push_back(std::move(level));
    }

    // Entering a subfolder may move the levels, so it comes last.
    void visit(const WalkLevel& level, const DirectoryEntry& entry) {
        if (entry.isLink) {
            ++m_notFollowed.links;
            return;
        }
        // Too long for the platform: skipped rather than cut.
        auto path = joinPath(level.folder.path, entry.name);
        if (!path) {
            m_visitor.notWalked(level.folder.path + PATH_SEPARATOR + entry.name,
                                "path too long to follow");
            return;
        }
        if (!entry.isDirectory) {
            m_visitor.visitFile(entry);
            return;
        }
        if (TrashFolders::isTrashName(level.folder.path, entry.name))
            return;
        assert(level.folder.handle && "only a folder held open has entries");
        auto handle = level.folder.handle->openSubfolder(entry.name);
        const auto stamp = handle ? handle->stamp() : Failure { handle.reason() };
        if (stamp) {
            if (m_trashFolders.isHomeTrash(stamp->identity) || m_onWalk.contains(stamp->identity))
                return;
            if (m_otherFileSystems == OtherFileSystems::StayOut && level.folder.identity &&
                stamp->identity.volume != level.folder.identity->volume) {
                ++m_notFollowed.mountPoints;
                return;
            }
        }
        enter(std::move(*path), entry.name, std::move(handle));
    }

    const FileSystemView& m_view;
    const OtherFileSystems m_otherFileSystems;
    const std::atomic<bool>& m_stop;
    FolderVisitor& m_visitor;
    TrashFolders m_trashFolders;
    std::vector<WalkLevel> m_levels;
    FileIdentitySet m_onWalk;
    NotFollowed m_notFollowed;
};

} // namespace

NotFollowed walkFolderTree(const FileSystemView& view, const std::string& folder,
                           OtherFileSystems otherFileSystems, const std::atomic<bool>& stop,
                           FolderVisitor& visitor) {
    return FolderWalk(view, otherFileSystems, stop, visitor).run(folder);
}

} // namespace varnock
