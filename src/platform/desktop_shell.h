#pragma once

#include <string>
#include <vector>

namespace varnock {

struct ShellResult {
    bool done { false };
    std::string error; // the platform's reason when nothing was started
};

// An application the desktop offers for opening folders.
struct FolderApplication {
    std::string id;   // the desktop entry's id, as the desktop names it
    std::string name; // the name the desktop shows, UTF-8
};

// What the desktop does for a folder on the user's behalf. Paths are byte strings in the file
// system's own encoding; none is ever handed to a shell, so no name can change what runs.
class DesktopShell {
public:
    virtual ~DesktopShell() = default;

    // Shows the folder in the application the desktop opens folders with: its file manager.
    virtual ShellResult openFolder(const std::string& folder) = 0;
    // The applications registered for opening folders, the desktop's default first.
    virtual std::vector<FolderApplication> folderApplications() = 0;
    virtual ShellResult openFolderWith(const std::string& applicationId,
                                       const std::string& folder) = 0;
    // Starts program with these arguments, each passed as it is, and does not wait for it; the
    // program is not left as a child of this process.
    virtual ShellResult startDetached(const std::string& program,
                                      const std::vector<std::string>& arguments) = 0;
};

// The freedesktop.org desktop through GIO: its MIME database (content type "inode/directory")
// for the applications, its desktop entries for launching them.
class GioDesktopShell final : public DesktopShell {
public:
    ShellResult openFolder(const std::string& folder) override;
    std::vector<FolderApplication> folderApplications() override;
    ShellResult openFolderWith(const std::string& applicationId,
                               const std::string& folder) override;
    ShellResult startDetached(const std::string& program,
                              const std::vector<std::string>& arguments) override;
};

// The file:// URI of path, every byte that needs it percent-encoded (RFC 8089); a relative path is
// taken from the current folder.
std::string fileUri(const std::string& path);

} // namespace varnock
