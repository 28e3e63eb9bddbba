#pragma once

#include "platform/file_system.h"
#include "platform/folder_handle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnock {

// Where one item went in the trash, and what it takes to put it back.
struct TrashedItem {
    std::string originalPath;
    std::string trashedPath; // the item itself, in the trash
    std::string infoPath;    // the trash's record of it
    // False when the file kept another name (a hard link), so that the move freed none of its
    // bytes.
    bool lastLink { true };
};

struct TrashResult {
    bool moved { false };
    std::string error; // the platform's reason when the file was not moved
    // Set when moved, and when a move that did not count could not be undone: where the file is.
    TrashedItem item;
};

enum class PutBackOutcome { Restored, OriginalExists, Failed };

struct PutBackResult {
    PutBackOutcome outcome { PutBackOutcome::Failed };
    std::string error; // why not; for Restored, a record that could not be removed
};

// One item the trash holds, as its record tells.
struct TrashRecord {
    TrashedItem item;
    std::int64_t deletionTime { 0 }; // seconds since 1970
    // Of the folders listRecords was asked about, the one the item lies below, as the record
    // spells it: the put-back walks down from there.
    std::string folder;
};

struct DamagedTrashRecord {
    std::string infoPath;
    std::optional<std::string> originalPath; // when the record still tells it
    std::string reason;
};

struct TrashListing {
    std::vector<TrashRecord> records;
    std::vector<DamagedTrashRecord> damaged;
};

// Moves files where the user can restore them from, finds them there again and puts them back.
// Never deletes anything for good. A stand-in that only has to take files (a dry run, a test)
// overrides moveToTrash alone and leaves the rest to the desktop's trash.
class Trash {
public:
    virtual ~Trash() = default;
    virtual TrashResult moveToTrash(const std::string& path) = 0;
    // The entry name of folder, whose path is path: a trash that can move it through the folder
    // held open moves what is there whatever path leads to by then. By default, by its path.
    virtual TrashResult moveToTrash(const FolderHandle& folder, const std::string& name,
                                    const std::string& path);
    // Why moveToTrash would refuse path, as far as the trash can tell without moving anything;
    // none when it sees no reason. The real move asks the same first.
    virtual std::optional<std::string> foreseenRefusal(const std::string& /*path*/) const {
        return std::nullopt;
    }
    // The item moveToTrash took from path, whose identity there was `identity`: a move into the
    // trash keeps it. None when the trash holds no such item.
    virtual std::optional<TrashedItem> findMoved(const std::string& path,
                                                 const FileIdentity& identity);
    // Whether path now shows item itself, through another mount or an overlay, rather than a copy.
    virtual bool showsTrashedItem(const std::string& path, const TrashedItem& item);
    // Moves the item back to its original path, so that it keeps its bytes and times, and removes
    // its record. The way down is taken from walkFrom (a folder the original path lies in,
    // followed as given; when empty, the nearest folder of the original path that exists) one
    // folder at a time, never through a link, so that a folder swapped for a link cannot send the
    // item elsewhere: a link on the way fails the put-back. A missing folder on the way is made
    // again; whatever is at the original path stays and the item stays in the trash.
    virtual PutBackResult putBack(const TrashedItem& item, const std::string& walkFrom);
    // The records of what was moved from below folders. A record that cannot be read, is
    // incomplete or whose item is missing is listed as damaged, unless it tells that its item
    // came from elsewhere.
    virtual TrashListing listRecords(const std::vector<std::string>& folders);
};

// The desktop's own trash: on Linux the freedesktop.org trash as GIO keeps it, the home trash or
// the top-directory trash of another mount. When the platform refuses, the file stays where it is.
// A move counts only when the trash holds a complete record of it; otherwise the file is put back
// at once.
class DesktopTrash final : public Trash {
public:
    TrashResult moveToTrash(const std::string& path) override;
    TrashResult moveToTrash(const FolderHandle& folder, const std::string& name,
                            const std::string& path) override;
    // A read-only file system, a folder the file cannot be taken from, no trash that exists or can
    // be made for the file's file system, a system-internal mount, too little room for the record.
    std::optional<std::string> foreseenRefusal(const std::string& path) const override;
    std::optional<TrashedItem> findMoved(const std::string& path,
                                         const FileIdentity& identity) override;
    bool showsTrashedItem(const std::string& path, const TrashedItem& item) override;
    PutBackResult putBack(const TrashedItem& item, const std::string& walkFrom) override;
    TrashListing listRecords(const std::vector<std::string>& folders) override;
};

} // namespace varnock
