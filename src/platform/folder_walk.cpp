#include "platform/folder_walk.h"

#include "platform/trash_folders.h"

#include <utility>

namespace varnock {

namespace {

struct WalkLevel {
    std::string folder;
    std::optional<FileIdentity> identity;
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
            m_visitor.leaveFolder(folder, {});
            return m_notFollowed;
        }
        enter(folder, m_view.stat(folder));
        while (!m_levels.empty()) {
            WalkLevel& level = m_levels.back();
            if (level.next < level.entries.size() && !m_stop) {
                const DirectoryEntry& entry = level.entries[level.next++];
                visit(level, entry);
                continue;
            }
            WalkLevel finished = std::move(level);
            m_levels.pop_back();
            if (finished.identity)
                m_onWalk.erase(*finished.identity);
            m_visitor.leaveFolder(finished.folder, finished.entries);
        }
        return m_notFollowed;
    }

private:
    void enter(std::string folder, const Result<FileStamp>& stamp) {
        m_visitor.enterFolder(folder);
        WalkLevel level { std::move(folder), std::nullopt, {}, 0 };
        if (stamp) {
            level.identity = stamp->identity;
            m_onWalk.insert(stamp->identity);
            auto entries = m_visitor.listFolder(level.folder);
            if (entries)
                level.entries = std::move(*entries);
            else
                m_visitor.notWalked(level.folder, entries.reason());
        } else {
            m_visitor.notWalked(level.folder, stamp.reason());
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
        auto path = joinPath(level.folder, entry.name);
        if (!path) {
            m_visitor.notWalked(level.folder + PATH_SEPARATOR + entry.name,
                                "path too long to follow");
            return;
        }
        if (!entry.isDirectory) {
            m_visitor.visitFile(entry);
            return;
        }
        if (TrashFolders::isTrashName(level.folder, entry.name))
            return;
        const auto stamp = m_view.stat(*path);
        if (stamp) {
            if (m_trashFolders.isHomeTrash(stamp->identity) || m_onWalk.contains(stamp->identity))
                return;
            if (m_otherFileSystems == OtherFileSystems::StayOut && level.identity &&
                stamp->identity.volume != level.identity->volume) {
                ++m_notFollowed.mountPoints;
                return;
            }
        }
        enter(std::move(*path), stamp);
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
