#include "desktop/qt/lists/added_folder.h"

#include "desktop/qt/lists/companion_tools.h"
#include "platform/file_system.h"

namespace varnock {

namespace {

constexpr std::string_view ALL_FILES_PATTERN = "*.*";

// A bare name lies in the current folder.
std::string folderOf(const std::string& path) {
    if (path.find('/') == std::string::npos)
        return ".";
    return parentFolder(path);
}

std::string_view fileNamePart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
}

} // namespace

std::string commandLineFolder(const std::string& text) {
    std::string folder = text;
    if (fileNamePart(folder) == ALL_FILES_PATTERN)
        folder = folderOf(folder);
    if (isExistingNonDirectory(folder))
        folder = folderOf(folder);
    return folder;
}

std::optional<std::string> folderForPath(const std::string& path) {
    if (path.empty() || !fitsPathLimit(path))
        return std::nullopt;
    if (isExistingNonDirectory(path))
        return folderOf(path);
    return path;
}

bool sameFolder(const std::string& left, const std::string& right) {
    const auto leftStamp = statPath(left);
    const auto rightStamp = statPath(right);
    if (leftStamp && rightStamp)
        return leftStamp->identity == rightStamp->identity;
    return withoutTrailingSeparator(left) == withoutTrailingSeparator(right);
}

} // namespace varnock
