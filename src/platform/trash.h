#pragma once

#include <string>

namespace varnock {

// Where one item went in a trash of the freedesktop.org Trash specification, and what it takes to
// put it back.
struct TrashedItem {
    std::string originalPath;
    std::string trashedPath; // in the trash's files/ folder
    std::string infoPath;    // its .trashinfo record in the trash's info/ folder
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
};

// The desktop's trash (freedesktop.org Trash specification, through GIO): the home trash, or the
// top-directory trash of another mount. When GIO refuses, the file stays where it is: GIO keeps no
// trash on system mounts such as tmpfs, and a relative XDG_DATA_HOME is refused here. A move counts
// only when the trash holds a complete record of it; otherwise the file is put back at once.
class DesktopTrash final : public Trash {
public:
    TrashResult moveToTrash(const std::string& path) override;
};

} // namespace varnock
