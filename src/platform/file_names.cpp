#include "platform/file_system.h"

#include <algorithm>

namespace varnock {

namespace {

unsigned char foldAsciiCase(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

} // namespace

bool equalIgnoringAsciiCase(std::string_view left, std::string_view right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
        return foldAsciiCase(static_cast<unsigned char>(a)) ==
               foldAsciiCase(static_cast<unsigned char>(b));
    });
}

bool nameLess(std::string_view left, std::string_view right) {
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto a = foldAsciiCase(static_cast<unsigned char>(left[i]));
        const auto b = foldAsciiCase(static_cast<unsigned char>(right[i]));
        if (a != b)
            return a < b;
    }
    if (left.size() != right.size())
        return left.size() < right.size();
    // Names equal but for case: byte order keeps the listing deterministic.
    return std::lexicographical_compare(
        left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
            return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
        });
}

void sortByName(std::vector<DirectoryEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
        return nameLess(a.name, b.name);
    });
}

std::optional<std::string> joinPath(std::string_view folder, std::string_view name) {
    std::string joined;
    joined.reserve(folder.size() + 1 + name.size());
    joined.append(folder);
    // An empty folder is the current one; a separator there would make the path start at a root.
    if (!joined.empty() && !isPathSeparator(joined.back()))
        joined.push_back(PATH_SEPARATOR);
    joined.append(name);
    if (!fitsPathLimit(joined))
        return std::nullopt;
    return joined;
}

std::string entryName(std::string_view path) {
    while (path.size() > 1 && isPathSeparator(path.back()))
        path.remove_suffix(1);
    std::size_t start = path.size();
    while (start > 0 && !isPathSeparator(path[start - 1]))
        --start;
    return std::string(path.substr(start));
}

} // namespace varnock
