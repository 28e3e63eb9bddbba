#include "platform/windows/put_back.h"

#include "platform/file_system.h"
#include "platform/windows/win32_file_info.h"
#include "platform/windows/win32_handles.h"
#include "platform/windows/win32_path.h"

#include <algorithm>
#include <vector>

namespace varnock {

namespace {

PutBackResult originalExists(const TrashedItem& item) {
    return { PutBackOutcome::OriginalExists, "something already is at " + item.originalPath };
}

PutBackResult failed(const std::string& what) {
    return { PutBackOutcome::Failed, what + ": " + windowsErrorText(GetLastError()) };
}

// A folder entry that leads elsewhere; the root of a drive has no entry to look at.
bool isLinkAt(const std::wstring& path) {
    WIN32_FIND_DATAW found {};
    const FindHandle find { FindFirstFileExW(path.c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0) };
    return find && isLinkEntry(found.dwFileAttributes, found.dwReserved0);
}

// The folders on the way to path, nearest the root first, with whether each exists.
std::vector<std::string> foldersOnTheWay(const std::string& path) {
    std::vector<std::string> folders;
    for (std::string folder = parentFolder(path); folders.empty() || folder != folders.back();
         folder = parentFolder(folder))
        folders.push_back(folder);
    return { folders.rbegin(), folders.rend() };
}

} // namespace

PutBackResult putBackFromBin(const TrashedItem& item, std::string_view walkFrom) {
    if (entryExists(item.originalPath))
        return originalExists(item);
    const auto target = win32Path(item.originalPath);
    const auto source = win32Path(item.trashedPath);
    if (!target || !source)
        return { PutBackOutcome::Failed, "the path is not a valid name" };
    const std::vector<std::string> folders = foldersOnTheWay(item.originalPath);
    // The folder walked down from is followed as given, and so is everything above it.
    std::size_t givenLength = walkFrom.size();
    if (walkFrom.empty()) {
        const auto nearest = std::find_if(folders.rbegin(), folders.rend(), isDirectory);
        givenLength = nearest == folders.rend() ? 0 : nearest->size();
    }
    for (const std::string& folder : folders) {
        const auto wide = win32Path(folder);
        if (!wide)
            return { PutBackOutcome::Failed, "the path is not a valid name" };
        if (folder.size() > givenLength && isLinkAt(*wide))
            return { PutBackOutcome::Failed, "the way back leads through a link at " + folder };
        if (isDirectory(folder))
            continue;
        if (!CreateDirectoryW(wide->c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return failed("cannot make the folder " + folder);
    }
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that has been taken meanwhile.
    if (!MoveFileExW(source->c_str(), target->c_str(), MOVEFILE_COPY_ALLOWED)) {
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            return originalExists(item);
        return failed("cannot move it back");
    }
    if (!entryExists(item.originalPath))
        return { PutBackOutcome::Failed,
                 "the move back was reported, but nothing is at " + item.originalPath };
    const auto record = win32Path(item.infoPath);
    if (record && !DeleteFileW(record->c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
        return { PutBackOutcome::Restored,
                 "its record stays in the Recycle Bin: " + windowsErrorText(GetLastError()) };
    return { PutBackOutcome::Restored, {} };
}

} // namespace varnock
