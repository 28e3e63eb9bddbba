#pragma once

#include <optional>
#include <string>

namespace varnock {

// Where one item went in a trash of the freedesktop.org Trash specification, and what it takes to
// put it back.
struct TrashedItem {
    std::string originalPath;
    std::string trashedPath; // in the trash's files/ folder
    std::string infoPath;    // its .trashinfo record in the trash's info/ folder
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

// Moves files where the user can restore them from. Never deletes anything for good.
class Trash {
public:
    virtual ~Trash() = default;
    virtual TrashResult moveToTrash(const std::string& path) = 0;
    // Why moveToTrash would refuse path, as far as the trash can tell without moving anything;
    // none when it sees no reason. The real move asks the same first.
    virtual std::optional<std::string> foreseenRefusal(const std::string& /*path*/) const {
        return std::nullopt;
    }
};

// The desktop's trash (freedesktop.org Trash specification, through GIO): the home trash, or the
// top-directory trash of another mount. When GIO refuses, the file stays where it is: GIO keeps no
// trash on system mounts such as tmpfs, and a relative XDG_DATA_HOME is refused here. A move counts
// only when the trash holds a complete record of it; otherwise the file is put back at once.
class DesktopTrash final : public Trash {
public:
    TrashResult moveToTrash(const std::string& path) override;
    // A read-only file system, a folder the file cannot be taken from, no trash that exists or can
    // be made for the file's file system, a system-internal mount, too little room for the record.
    std::optional<std::string> foreseenRefusal(const std::string& path) const override;
};

} // namespace varnock
