#include "platform/file_system.h"

#include "platform/folder_stamp.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_file_info.h"
#include "platform/windows/win32_handles.h"
#include "platform/windows/win32_path.h"

#include <algorithm>
#include <cstdlib>

namespace varnock {

namespace {

// The longest path the wide calls take, less room for the "\\?\UNC\" they are given it with.
constexpr std::size_t MAX_PATH_UNITS = 32'767 - 8;

// A folder time set on Windows reads back as given; FAT keeps write times in steps of 2 s.
constexpr std::int64_t TIME_READ_BACK_TOLERANCE_TICKS = 2 * FileTime::TICKS_PER_SECOND;

bool isDotEntry(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// The length of the part of path that names its root: "C:\", "\\server\share\", "\\?\C:\".
std::size_t rootLength(std::string_view path) {
    std::size_t start = 0;
    if (path.starts_with("\\\\?\\UNC\\"))
        start = 8;
    else if (path.starts_with("\\\\?\\") || path.starts_with("\\\\.\\"))
        start = 4;
    else if (path.size() >= 2 && isPathSeparator(path[0]) && isPathSeparator(path[1]))
        start = 2;
    if (start == 2 || start == 8) {
        // server, then share
        std::size_t end = start;
        for (int part = 0; part < 2; ++part) {
            while (end < path.size() && !isPathSeparator(path[end]))
                ++end;
            if (part == 0 && end < path.size())
                ++end;
        }
        return std::min(end + 1, path.size());
    }
    if (path.size() >= start + 2 && path[start + 1] == ':')
        return std::min(start + 3, path.size());
    return start;
}

class FindListing {
public:
    // Lists folder, "." and ".." included as Windows gives them.
    explicit FindListing(const std::wstring& folder) {
        m_find = FindHandle { FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &m_data,
                                               FindExSearchNameMatch, nullptr,
                                               FIND_FIRST_EX_LARGE_FETCH) };
        m_error = m_find ? ERROR_SUCCESS : GetLastError();
        // A drive's root holds neither "." nor "..", so an empty one has no first entry at all.
        m_atEnd = !m_find;
        if (m_error == ERROR_FILE_NOT_FOUND)
            m_error = ERROR_SUCCESS;
    }
    bool atEnd() const { return m_atEnd; }
    // ERROR_SUCCESS while the listing is whole.
    DWORD error() const { return m_error; }
    const WIN32_FIND_DATAW& entry() const { return m_data; }
    void next() {
        if (FindNextFileW(m_find.get(), &m_data))
            return;
        m_atEnd = true;
        const DWORD error = GetLastError();
        if (error != ERROR_NO_MORE_FILES)
            m_error = error;
    }

private:
    FindHandle m_find;
    WIN32_FIND_DATAW m_data {};
    DWORD m_error { ERROR_SUCCESS };
    bool m_atEnd { true };
};

std::optional<FolderTimes> timesOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information {};
    if (!GetFileInformationByHandle(file, &information))
        return std::nullopt;
    return FolderTimes { fileTimeOf(information.ftCreationTime),
                         fileTimeOf(information.ftLastWriteTime) };
}

bool closeTo(FileTime left, FileTime right) {
    return std::llabs(left.ticks - right.ticks) < TIME_READ_BACK_TOLERANCE_TICKS;
}

SetTimeOutcome lastErrorOutcome() {
    return { SetTimeResult::Failed, windowsErrorText(GetLastError()) };
}

SetTimeOutcome setTime(const std::string& path, FolderTime which, FileTime time) {
    const auto wide = win32Path(path);
    if (!wide)
        return { SetTimeResult::Failed, "The path is not a valid name." };
    // Backup semantics is what opens a folder at all; sharing keeps others' handles working.
    const FileHandle file { CreateFileW(wide->c_str(), FILE_WRITE_ATTRIBUTES | FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr) };
    if (!file)
        return lastErrorOutcome();
    const FILETIME value = toFiletime(time);
    const bool creation = which == FolderTime::Creation;
    if (!SetFileTime(file.get(), creation ? &value : nullptr, nullptr, creation ? nullptr : &value))
        return lastErrorOutcome();
    // Wine answers TRUE for a creation time that Linux cannot keep; only the time read back
    // tells whether it took.
    const auto times = timesOf(file.get());
    if (!times)
        return lastErrorOutcome();
    const FileTime now =
        creation ? times->creationTime.value_or(FileTime {}) : times->lastWriteTime;
    if (closeTo(now, time))
        return SetTimeResult::Done;
    if (creation)
        return { SetTimeResult::Unsupported, "The file system keeps its own creation times." };
    return { SetTimeResult::Failed, "The file system kept another time." };
}

} // namespace

bool fitsPathLimit(std::string_view path) {
    const auto wide = fromWtf8(path);
    return wide && wide->size() <= MAX_PATH_UNITS;
}

Result<std::vector<DirectoryEntry>> listDirectory(const std::string& folder, EntryTimes times) {
    const auto wide = win32Path(folder);
    if (!wide)
        return Failure { "The path is not a valid name." };
    FindListing listing(*wide);
    std::vector<DirectoryEntry> entries;
    for (; !listing.atEnd(); listing.next()) {
        const WIN32_FIND_DATAW& found = listing.entry();
        if (isDotEntry(found.cFileName))
            continue;
        DirectoryEntry entry;
        entry.name = toWtf8(found.cFileName);
        entry.isDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.isLink = isLinkEntry(found.dwFileAttributes, found.dwReserved0);
        if (times == EntryTimes::Read)
            entry.lastWriteTime = fileTimeOf(found.ftLastWriteTime);
        entries.push_back(std::move(entry));
    }
    // A listing cut short would pass for the whole folder.
    if (listing.error() != ERROR_SUCCESS)
        return Failure { windowsErrorText(listing.error()) };
    sortByName(entries);
    return entries;
}

const char PATH_SEPARATOR = '\\';

bool isPathSeparator(char c) {
    return c == '\\' || c == '/';
}

std::string parentFolder(std::string_view path) {
    const std::size_t root = rootLength(path);
    while (path.size() > root && isPathSeparator(path.back()))
        path.remove_suffix(1);
    std::size_t end = path.size();
    while (end > root && !isPathSeparator(path[end - 1]))
        --end;
    if (end == 0)
        return std::string(path);
    // The separator before the name goes, unless it belongs to the root.
    if (end > root)
        --end;
    return std::string(path.substr(0, std::max(end, root)));
}

bool isDirectory(const std::string& path) {
    const auto stamp = lookAt(path, LinkOpening::Follow);
    return stamp && stamp->kind == FileKind::Folder;
}

bool isExistingNonDirectory(const std::string& path) {
    const auto stamp = lookAt(path, LinkOpening::Follow);
    return stamp && stamp->kind != FileKind::Folder;
}

bool entryExists(const std::string& path) {
    const auto wide = win32Path(path);
    return wide && GetFileAttributesW(wide->c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool hasOtherHardLinks(const std::string& path) {
    const auto wide = win32Path(path);
    if (!wide)
        return false;
    const FileHandle file { CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr) };
    BY_HANDLE_FILE_INFORMATION information {};
    return file && GetFileInformationByHandle(file.get(), &information) &&
           !(information.dwFileAttributes &
             (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
           information.nNumberOfLinks > 1;
}

bool isDirectoryEmpty(const std::string& path) {
    const auto wide = win32Path(path);
    if (!wide || !isDirectory(path))
        return false;
    FindListing listing(*wide);
    for (; !listing.atEnd(); listing.next()) {
        if (!isDotEntry(listing.entry().cFileName))
            return false;
    }
    // A folder that cannot be read to its end is not known to be empty.
    return listing.error() == ERROR_SUCCESS;
}

Result<FileStamp> statPath(const std::string& path) {
    return lookAt(path, LinkOpening::Follow);
}

Result<FileStamp> statEntry(const std::string& path) {
    return lookAt(path, LinkOpening::LinkItself);
}

std::optional<FolderTimes> readFolderTimes(const std::string& path) {
    const auto wide = win32Path(path);
    if (!wide)
        return std::nullopt;
    const FileHandle file { CreateFileW(
        wide->c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr) };
    if (!file)
        return std::nullopt;
    return timesOf(file.get());
}

SetTimeOutcome setLastWriteTime(const std::string& path, FileTime time) {
    return setTime(path, FolderTime::LastWrite, time);
}

SetTimeOutcome setCreationTime(const std::string& path, FileTime time) {
    return setTime(path, FolderTime::Creation, time);
}

// Wine runs over Linux, which keeps creation times but offers no call to set them.
bool canSetCreationTime() {
    return !runningUnderWine();
}

} // namespace varnock
