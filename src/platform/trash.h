#pragma once

#include <string>

namespace varnock {

struct TrashResult {
    bool moved { false };
    std::string error; // the platform's reason when the file was not moved
};

// Moves files where the user can restore them from. Never deletes anything for good.
class Trash {
public:
    virtual ~Trash() = default;
    virtual TrashResult moveToTrash(const std::string& path) = 0;
};

// The desktop's trash (freedesktop.org Trash specification, through GIO): the home trash, or the
// top-directory trash of another mount. When GIO refuses, the file stays where it is: GIO keeps no
// trash on system mounts such as tmpfs, and a relative XDG_DATA_HOME is refused here.
class DesktopTrash final : public Trash {
public:
    TrashResult moveToTrash(const std::string& path) override;
};

} // namespace varnock
