#include "desktop/qt/lists/companion_tools.h"

#include "platform/file_system.h"

#include <filesystem>
#include <system_error>

namespace varnock {

namespace {

bool isSymbolicLink(const std::string& path) {
    const auto stamp = statEntry(path);
    return stamp && stamp->kind == FileKind::Link;
}

std::optional<std::string> linkTarget(const std::string& link) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(link, error);
    if (error)
        return std::nullopt;
    return target.string();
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
