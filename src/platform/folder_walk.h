#pragma once

#include "platform/file_system_view.h"
#include "platform/folder_handle.h"

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnock {

// Links and mount points a walk passed over instead of entering.
struct NotFollowed {
    int links { 0 };
    int mountPoints { 0 };
    NotFollowed& operator+=(const NotFollowed& other) {
        links += other.links;
        mountPoints += other.mountPoints;
        return *this;
    }
    bool any() const { return links != 0 || mountPoints != 0; }
};

// Whether a walk enters a file system mounted below its starting folder.
enum class OtherFileSystems { Enter, StayOut };

// A folder of a walk, held open from its entering to its leaving; none when it could not be
// opened, or looked at. What a job does to the folder or in it goes through the handle.
struct WalkedFolder {
    std::string path;
    std::string name; // in the folder it was listed in; empty for the starting folder
    std::optional<FolderHandle> handle;
    std::optional<FileIdentity> identity;
};

// What a job does with the folders and files of a walk.
class FolderVisitor {
public:
    virtual ~FolderVisitor() = default;

    // The entries of a folder about to be walked, or why it cannot be read.
    virtual Result<std::vector<DirectoryEntry>> listFolder(const FolderHandle& handle,
                                                           const std::string& folder) = 0;
    // Before its listing; the starting folder first.
    virtual void enterFolder(const std::string& /*folder*/) {}
    // Each entry that is neither a folder nor a link, in listing order, whose path fits.
    virtual void visitFile(const DirectoryEntry& /*entry*/) {}
    // After every subfolder it holds has been left, or once stop cut its listing short.
    virtual void leaveFolder(const WalkedFolder& folder,
                             const std::vector<DirectoryEntry>& entries) = 0;
    // A folder that could not be looked at or read, or an entry whose path would be longer than
    // the platform allows, with the reason; the walk goes on without it.
    virtual void notWalked(const std::string& /*path*/, std::string_view /*reason*/) {}
};

// Walks folder depth first in listing order, entering subfolders as their entries come, with the
// stop flag tested before every entry. The starting folder is taken as given, a link included: it
// is the user's choice, unless it is a trash folder or lies in one: then it is not walked at all.
// Below it each folder is opened from the folder it was listed in, never through a symbolic link
// (a link is an entry, counted and passed over, whatever it leads to; a folder swapped for one
// after its listing is not walked), and held open while the walk is below it. The walk never goes
// into a trash folder, never into a folder already on the walk (a bind mount of a folder above),
// and, when asked, never into another file system. A folder that cannot be opened, looked at or
// read is entered and left without entries. The starting folder is looked at through view, which
// the visitor's listings are expected to use too. The levels live on the heap, so no depth of
// tree reaches the thread's stack; each level holds one open folder.
NotFollowed walkFolderTree(const FileSystemView& view, const std::string& folder,
                           OtherFileSystems otherFileSystems, const std::atomic<bool>& stop,
                           FolderVisitor& visitor);

} // namespace varnock
