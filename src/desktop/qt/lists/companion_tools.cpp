#include "desktop/qt/lists/companion_tools.h"

#include "platform/file_system.h"

#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace varnock {

namespace {

bool isExecutableFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

bool isSymbolicLink(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

struct FreeDeleter {
    void operator()(char* text) const { std::free(text); }
};

std::optional<std::string> linkTarget(const std::string& link) {
    // realpath allocates the result; the caller frees it.
    const std::unique_ptr<char, FreeDeleter> target(realpath(link.c_str(), nullptr));
    if (!target)
        return std::nullopt;
    return std::string(target.get());
}

} // namespace

std::optional<std::string> findCompanionTool(const std::string& candidate) {
    std::optional<std::string> tool = candidate;
    if (isSymbolicLink(candidate))
        tool = linkTarget(candidate);
    if (!tool || !isExecutableFile(*tool))
        return std::nullopt;
    return tool;
}

ToolPaths locateCompanionTools(const std::string& programFolder) {
    ToolPaths paths;
    for (std::size_t tool = 0; tool < COMPANION_TOOL_COUNT; ++tool) {
        const auto candidate =
            joinPath(programFolder, companionToolName(static_cast<CompanionTool>(tool)));
        if (!candidate)
            continue;
        paths[tool] = findCompanionTool(*candidate).value_or(std::string());
    }
    return paths;
}

std::string withoutTrailingSeparator(const std::string& folder) {
    std::string trimmed = folder;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    return trimmed;
}

ShellResult launchCompanionTool(DesktopShell& shell, const std::string& toolPath,
                                const std::string& folder) {
    if (!isExistingNonDirectory(toolPath))
        return { false, toolMissingText() };
    return shell.startDetached(toolPath, { withoutTrailingSeparator(folder), COMPANION_TOOL_MODE });
}

} // namespace varnock
