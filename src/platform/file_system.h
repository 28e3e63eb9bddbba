#pragma once

#include "platform/result.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace varnock {

// Paths are byte strings in the platform's own encoding; nothing here assumes UTF-8.

// Ticks of 100 ns since 1970-01-01 UTC, rounded down from what the file system keeps: the finest
// unit Windows keeps, so that a time reads the same on every platform. Two times within the same
// 100 ns are equal. Zero stands for "no time", as the folder jobs expect.
struct FileTime {
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    std::int64_t ticks { 0 };
    auto operator<=>(const FileTime&) const = default;
    bool isSet() const { return ticks != 0; }
    static constexpr FileTime fromSeconds(std::int64_t seconds) {
        return FileTime { seconds * TICKS_PER_SECOND };
    }
    // Rounded down, so that a time before 1970 still falls in the right second.
    std::int64_t wholeSeconds() const {
        const std::int64_t seconds = ticks / TICKS_PER_SECOND;
        return ticks % TICKS_PER_SECOND < 0 ? seconds - 1 : seconds;
    }
};

// Two paths name the same file exactly when their identities are equal: the device or volume that
// holds the file, and the file's number on it (an inode, a file index).
struct FileIdentity {
    std::uint64_t volume { 0 };
    std::uint64_t fileIndex { 0 };
    auto operator<=>(const FileIdentity&) const = default;
};

struct FileIdentityHash {
    std::size_t operator()(const FileIdentity& identity) const {
        return std::hash<std::uint64_t> {}(identity.fileIndex * 0x9E3779B97F4A7C15ull ^
                                           identity.volume);
    }
};

using FileIdentitySet = std::unordered_set<FileIdentity, FileIdentityHash>;

// A link is a kind of its own only where the look does not follow it.
enum class FileKind { File, Folder, Link, Other };

// What a file was when it was looked at; a later look that differs means the file changed.
struct FileStamp {
    FileIdentity identity;
    std::uint64_t size { 0 };
    FileTime lastWriteTime;
    FileKind kind { FileKind::File };
    bool operator==(const FileStamp&) const = default;
};

struct DirectoryEntry {
    std::string name;
    bool isDirectory { false };
    FileTime lastWriteTime; // set only when the listing was asked for times
    bool isLink { false };  // a symbolic link, whatever it leads to
};

enum class EntryTimes { Skip, Read };

// Whether the platform accepts a path this long.
bool fitsPathLimit(std::string_view path);

// Lists a folder without "." and "..", sorted by name compared without regard to ASCII case and
// then byte by byte, so that every run over the same tree sees the same order. A link to a folder
// counts as a folder, and is marked as a link.
Result<std::vector<DirectoryEntry>> listDirectory(const std::string& folder, EntryTimes times);

// Orders names as listDirectory does.
bool nameLess(std::string_view left, std::string_view right);
// Equal but for the case of ASCII letters.
bool equalIgnoringAsciiCase(std::string_view left, std::string_view right);

// The separator the platform writes between a folder and a name, and those it reads as one.
extern const char PATH_SEPARATOR;
bool isPathSeparator(char c);

// Puts entries in listDirectory's order.
void sortByName(std::vector<DirectoryEntry>& entries);

// Joins a folder and an entry name (an empty folder gives the name alone); none when the result
// would be longer than the platform allows, so that no path is ever silently cut.
std::optional<std::string> joinPath(std::string_view folder, std::string_view name);

// The folder a path lies in ("/" for a top-level entry); the path itself when it has none.
std::string parentFolder(std::string_view path);
// The name of the entry path leads to in parentFolder(path); the path itself when it has no folder.
std::string entryName(std::string_view path);

// These follow links. A folder that cannot be read is not empty.
bool isDirectory(const std::string& path);
// Something that is not a folder: a file, a device, a FIFO.
bool isExistingNonDirectory(const std::string& path);
// A regular file this user may run as a program.
bool isExecutableFile(const std::string& path);
bool isDirectoryEmpty(const std::string& path);
// Anything at path, a dangling link included: the name is taken.
bool entryExists(const std::string& path);
// A file, not a folder or a link, that has another name (a hard link) besides path: taking path
// away frees none of its bytes.
bool hasOtherHardLinks(const std::string& path);

// Follows links.
Result<FileStamp> statPath(const std::string& path);
// The entry itself: a link is looked at, not followed.
Result<FileStamp> statEntry(const std::string& path);

struct FolderTimes {
    std::optional<FileTime> creationTime; // none where the file system keeps no creation time
    FileTime lastWriteTime;
};
std::optional<FolderTimes> readFolderTimes(const std::string& path);

enum class SetTimeResult { Done, Failed, Unsupported };
// How setting a time went, and for a failure the platform's reason.
struct SetTimeOutcome {
    SetTimeOutcome(SetTimeResult result, std::string reason = {})
        : result(result), reason(std::move(reason)) {}
    bool operator==(SetTimeResult other) const { return result == other; }
    SetTimeResult result;
    std::string reason;
};
SetTimeOutcome setLastWriteTime(const std::string& path, FileTime time);
// Linux offers no way to set a creation time; the answer there is always Unsupported.
SetTimeOutcome setCreationTime(const std::string& path, FileTime time);
bool canSetCreationTime();

} // namespace varnock
