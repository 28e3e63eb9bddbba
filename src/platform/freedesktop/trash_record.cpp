#include "platform/freedesktop/trash_record.h"

#include "platform/file_system.h"
#include "platform/freedesktop/gio_handles.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace varnock {

namespace {

// A record holds one escaped path (at most three bytes for each byte of a path that fits PATH_MAX)
// and a date; anything much larger is not a record.
constexpr std::size_t MAX_TRASH_INFO_BYTES = 64 * 1024;

constexpr std::string_view INFO_SUFFIX = ".trashinfo";

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Restoring goes exactly where the record says, so a path that climbs with ".." or hides a
// component behind "." or "//" would put a file somewhere no one meant.
bool hasOnlyPlainComponents(std::string_view path) {
    if (path.starts_with('/'))
        path.remove_prefix(1);
    while (true) {
        const auto slash = path.find('/');
        const std::string_view component = path.substr(0, slash);
        if (component.empty() || component == "." || component == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        path.remove_prefix(slash + 1);
    }
}

std::optional<std::string> decodePath(std::string_view value, std::string_view base) {
    // GLib refuses malformed escapes and an escaped NUL.
    const CharHandle decoded { g_uri_unescape_segment(value.data(), value.data() + value.size(),
                                                      nullptr) };
    if (!decoded || !*decoded.get() || !hasOnlyPlainComponents(decoded.get()))
        return std::nullopt;
    if (decoded.get()[0] == '/')
        return std::string(decoded.get());
    return (base == "/" ? std::string() : std::string(base)) + "/" + decoded.get();
}

// A folder as the records may name it: as given, and through its links when it exists.
std::vector<std::string> folderSpellings(const std::vector<std::string>& folders) {
    std::vector<std::string> spellings;
    for (const std::string& folder : folders) {
        spellings.push_back(canonicalPath(folder));
        char resolved[PATH_MAX];
        if (realpath(folder.c_str(), resolved) && spellings.back() != resolved)
            spellings.push_back(resolved);
    }
    return spellings;
}

// The first of folders that path lies below.
std::optional<std::string> folderHolding(const std::string& path,
                                         const std::vector<std::string>& folders) {
    const auto holding =
        std::find_if(folders.begin(), folders.end(), [&](const std::string& folder) {
            const std::string prefix = folder == "/" ? folder : folder + "/";
            return path.size() > prefix.size() && path.starts_with(prefix);
        });
    if (holding == folders.end())
        return std::nullopt;
    return *holding;
}

std::optional<std::string> resolvedPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved))
        return std::nullopt;
    return std::string(resolved);
}

// Where records are looked for: below each folder as given or as its links resolve, and below any
// folder a record names that resolves to one of them (a record written under a link's spelling of
// a folder given by its real path). Each folder a record names is resolved once.
class RecordPlaces {
public:
    explicit RecordPlaces(const std::vector<std::string>& folders)
        : m_spellings(folderSpellings(folders)) {
        for (const std::string& folder : folders) {
            if (auto resolved = resolvedPath(folder))
                m_resolved.push_back(std::move(*resolved));
        }
    }

    // The folder path lies below, as the put-back walks down from it, and path spelt below it;
    // none when path lies below none of the folders.
    std::optional<std::pair<std::string, std::string>> place(const std::string& path) {
        if (auto folder = folderHolding(path, m_spellings))
            return std::pair { std::move(*folder), path };
        // The uppermost folder above path that resolves to a folder given: below it the put-back
        // walks down without following a link, as for any record.
        std::vector<std::string> above;
        for (std::string folder = parentFolder(path); above.empty() || folder != above.back();
             folder = parentFolder(folder))
            above.push_back(folder);
        for (auto folder = above.rbegin(); folder != above.rend(); ++folder) {
            const auto [known, added] = m_seen.try_emplace(*folder);
            if (added)
                known->second = resolvedPath(*folder);
            const std::optional<std::string>& resolved = known->second;
            if (!resolved || std::ranges::find(m_resolved, *resolved) == m_resolved.end())
                continue;
            const std::size_t rest = *folder == "/" ? 1 : folder->size() + 1;
            return std::pair { *resolved, joinPath(*resolved, path.substr(rest)).value_or(path) };
        }
        return std::nullopt;
    }

private:
    std::vector<std::string> m_spellings;
    std::vector<std::string> m_resolved;
    std::map<std::string, std::optional<std::string>> m_seen;
};

} // namespace

TrashInfo parseTrashInfo(std::string_view text, std::string_view base) {
    TrashInfo info;
    bool inGroup = false;
    bool groupSeen = false;
    std::optional<std::string_view> pathValue;
    std::optional<std::string_view> dateValue;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.starts_with('#'))
            continue;
        if (line.starts_with('[')) {
            inGroup = line == "[Trash Info]";
            groupSeen = groupSeen || inGroup;
            continue;
        }
        const auto equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos)
            continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        auto* slot = key == "Path" ? &pathValue : key == "DeletionDate" ? &dateValue : nullptr;
        if (!slot)
            continue;
        if (*slot) {
            info.problem = std::string(key) + " is given twice";
            return info;
        }
        *slot = value;
    }
    if (pathValue)
        info.originalPath = decodePath(*pathValue, base);
    if (dateValue)
        info.deletionTime = parseDeletionDate(*dateValue);
    if (!groupSeen)
        info.problem = "no [Trash Info] group";
    else if (!pathValue)
        info.problem = "no Path";
    else if (!info.originalPath)
        info.problem = "Path is malformed";
    else if (!dateValue)
        info.problem = "no DeletionDate";
    else if (!info.deletionTime)
        info.problem = "DeletionDate is malformed";
    return info;
}

TrashInfo loadTrashInfo(const std::string& infoPath, std::string_view base) {
    TrashInfo info;
    const int file = open(infoPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (file < 0) {
        info.problem = "cannot be read";
        return info;
    }
    std::string text(MAX_TRASH_INFO_BYTES + 1, '\0');
    std::size_t length = 0;
    ssize_t count = 0;
    while (length < text.size() &&
           (count = read(file, text.data() + length, text.size() - length)) > 0)
        length += static_cast<std::size_t>(count);
    close(file);
    if (count < 0) {
        info.problem = "cannot be read";
        return info;
    }
    if (length > MAX_TRASH_INFO_BYTES) {
        info.problem = "too large for a record";
        return info;
    }
    text.resize(length);
    return parseTrashInfo(text, base);
}

TrashListing listTrashRecords(const std::vector<TrashFolder>& trashes) {
    TrashListing listing;
    for (const TrashFolder& trash : trashes) {
        const std::string infoFolder = trash.path + "/info";
        if (!isDirectory(infoFolder))
            continue;
        const auto entries = listDirectory(infoFolder, EntryTimes::Skip);
        if (!entries) {
            listing.damaged.push_back({ infoFolder, std::nullopt, "cannot be read" });
            continue;
        }
        for (const DirectoryEntry& entry : *entries) {
            if (entry.isDirectory || !entry.name.ends_with(INFO_SUFFIX) ||
                entry.name.size() == INFO_SUFFIX.size())
                continue;
            const std::string name = entry.name.substr(0, entry.name.size() - INFO_SUFFIX.size());
            TrashedItem item { {}, trash.path + "/files/" + name, infoFolder + "/" + entry.name };
            const TrashInfo info = loadTrashInfo(item.infoPath, trash.base);
            struct stat status {};
            std::string reason = info.problem;
            if (reason.empty() && lstat(item.trashedPath.c_str(), &status) != 0)
                reason = "its trashed file is missing";
            if (!reason.empty()) {
                listing.damaged.push_back({ item.infoPath, info.originalPath, reason });
                continue;
            }
            item.originalPath = *info.originalPath;
            listing.records.push_back({ std::move(item), *info.deletionTime, {} });
        }
    }
    return listing;
}

TrashListing recordsBelow(TrashListing listing, const std::vector<std::string>& folders) {
    RecordPlaces places(folders);
    std::erase_if(listing.damaged, [&](const DamagedTrashRecord& damaged) {
        return damaged.originalPath && !places.place(*damaged.originalPath);
    });
    std::erase_if(listing.records, [&](TrashRecord& record) {
        auto place = places.place(record.item.originalPath);
        if (!place)
            return true;
        record.folder = std::move(place->first);
        record.item.originalPath = std::move(place->second);
        return false;
    });
    return listing;
}

} // namespace varnock
