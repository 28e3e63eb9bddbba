#include "platform/trash_record.h"

#include "platform/file_system.h"
#include "platform/freedesktop/gio_handles.h"

#include <cctype>
#include <ctime>
#include <fcntl.h>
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

bool isDigits(std::string_view text) {
    for (const char character : text) {
        if (!std::isdigit(static_cast<unsigned char>(character)))
            return false;
    }
    return true;
}

int number(std::string_view digits) {
    int value = 0;
    for (const char digit : digits)
        value = value * 10 + (digit - '0');
    return value;
}

} // namespace

std::optional<std::int64_t> parseDeletionDate(std::string_view text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const std::string_view fields[] = {
        text.substr(0, 4),  text.substr(5, 2),  text.substr(8, 2),
        text.substr(11, 2), text.substr(14, 2), text.substr(17, 2)
    };
    for (const std::string_view field : fields) {
        if (!isDigits(field))
            return std::nullopt;
    }
    std::tm parts {};
    parts.tm_year = number(fields[0]) - 1900;
    parts.tm_mon = number(fields[1]) - 1;
    parts.tm_mday = number(fields[2]);
    parts.tm_hour = number(fields[3]);
    parts.tm_min = number(fields[4]);
    parts.tm_sec = number(fields[5]);
    if (parts.tm_mon < 0 || parts.tm_mon > 11 || parts.tm_mday < 1 || parts.tm_mday > 31 ||
        parts.tm_hour > 23 || parts.tm_min > 59 || parts.tm_sec > 60)
        return std::nullopt;
    parts.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&parts));
}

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
            listing.records.push_back({ std::move(item), *info.deletionTime });
        }
    }
    return listing;
}

} // namespace varnock
