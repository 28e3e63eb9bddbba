/*
 * Starts a companion tool on a folder after checking that the tool is still a file, and otherwise
 * returns a failure with a message.
 */
#include "lists/companion_launch.h"

#include "platform/file_system.h"

namespace varnock {

namespace {

constexpr const char* TOOL_MISSING_TEXT = "ツールがファイルではなくなりました";

} // namespace

std::string withoutTrailingSeparator(const std::string& folder) {
    std::string trimmed = folder;
    // The last character always stays: /data// becomes /data, and // becomes /.
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    return trimmed;
}

ShellResult launchCompanionTool(DesktopShell& shell, const std::string& toolPath,
                                const std::string& folder) {
    if (!isExistingNonDirectory(toolPath))
        return { false, TOOL_MISSING_TEXT };
    return shell.startDetached(toolPath, { withoutTrailingSeparator(folder), COMPANION_TOOL_MODE });
}

} // namespace varnock
