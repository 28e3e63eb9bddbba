#include "platform/folder_handle.h"

#include "platform/windows/wide_text.h"
#include "platform/windows/win32_file_info.h"
#include "platform/windows/win32_path.h"

#include <utility>
#include <vector>

namespace varnock {

namespace {

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE handleOf(const FolderHandle& folder) {
    return reinterpret_cast<HANDLE>(folder.native());
}

// Where the folder held open is now, whatever path led to it, in the engine's spelling.
std::optional<std::string> currentPath(const FolderHandle& folder) {
    std::vector<wchar_t> path(MAX_PATH);
    while (true) {
        const DWORD length = GetFinalPathNameByHandleW(handleOf(folder), path.data(),
                                                       static_cast<DWORD>(path.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return std::nullopt;
        if (length < path.size())
            return toWtf8(withoutLongPrefix(std::wstring_view(path.data(), length)));
        path.resize(length + 1);
    }
}

std::optional<std::string> entryPath(const FolderHandle& folder, std::string_view name) {
    const auto path = currentPath(folder);
    return path ? joinPath(*path, name) : std::nullopt;
}

Failure goneFailure() {
    return Failure { "The folder held open can no longer be found." };
}

} // namespace

Result<FolderHandle> FolderHandle::open(const std::string& path) {
    const auto wide = win32Path(path);
    if (!wide)
        return Failure { "The path is not a valid name." };
    // Backup semantics is what opens a folder at all.
    const HANDLE handle = CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return lastErrorFailure();
    FolderHandle folder { reinterpret_cast<std::intptr_t>(handle) };
    const auto stamp = folder.stamp();
    if (!stamp || stamp->kind != FileKind::Folder)
        return Failure { "The path is no folder." };
    return folder;
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : m_native(std::exchange(other.m_native, 0)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    std::swap(m_native, other.m_native);
    return *this;
}

FolderHandle::~FolderHandle() {
    if (m_native != 0)
        CloseHandle(handleOf(*this));
}

Result<FolderHandle> FolderHandle::openSubfolder(std::string_view name) const {
    const auto path = entryPath(*this, name);
    const auto wide = path ? win32Path(*path) : std::nullopt;
    if (!wide)
        return goneFailure();
    // The reparse point itself, so that a link or junction is seen, never followed.
    const HANDLE handle =
        CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return lastErrorFailure();
    FolderHandle folder { reinterpret_cast<std::intptr_t>(handle) };
    const auto stamp = folder.stamp();
    if (!stamp || stamp->kind != FileKind::Folder)
        return Failure { "a link or no folder by now, not followed" };
    return folder;
}

Result<FileStamp> FolderHandle::stamp() const {
    return stampOf(handleOf(*this));
}

Result<FileStamp> FolderHandle::entryStamp(std::string_view name) const {
    const auto path = entryPath(*this, name);
    if (!path)
        return goneFailure();
    return lookAt(*path, LinkOpening::LinkItself);
}

Result<std::vector<DirectoryEntry>> FolderHandle::list(EntryTimes times) const {
    const auto path = currentPath(*this);
    if (!path)
        return goneFailure();
    return listDirectory(*path, times);
}

bool FolderHandle::isEmpty() const {
    const auto path = currentPath(*this);
    return path && isDirectoryEmpty(*path);
}

std::optional<FolderTimes> FolderHandle::times() const {
    const auto path = currentPath(*this);
    return path ? readFolderTimes(*path) : std::nullopt;
}

SetTimeOutcome FolderHandle::setLastWriteTime(FileTime time) const {
    const auto path = currentPath(*this);
    if (!path)
        return { SetTimeResult::Failed, goneFailure().reason };
    return varnock::setLastWriteTime(*path, time);
}

SetTimeOutcome FolderHandle::setCreationTime(FileTime time) const {
    const auto path = currentPath(*this);
    if (!path)
        return { SetTimeResult::Failed, goneFailure().reason };
    return varnock::setCreationTime(*path, time);
}

} // namespace varnock
