#pragma once

#include "platform/file_system.h"
#include "platform/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnock {

// A folder held open: what is done through the handle reaches this folder, whatever its path
// leads to by then, so that a folder swapped for a link after it was opened redirects nothing.
// Closed when the handle goes.
class FolderHandle final {
public:
    // The folder at path, links on the way followed: a folder the user chose, taken as given.
    static Result<FolderHandle> open(const std::string& path);

    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    ~FolderHandle();

    // The subfolder of that name, never through a link: a link, or what is no folder, fails.
    Result<FolderHandle> openSubfolder(std::string_view name) const;
    // The folder itself.
    Result<FileStamp> stamp() const;
    // The entry of that name, a link looked at, not followed.
    Result<FileStamp> entryStamp(std::string_view name) const;
    // As listDirectory lists it.
    Result<std::vector<DirectoryEntry>> list(EntryTimes times) const;
    // A folder that cannot be read is not empty.
    bool isEmpty() const;
    std::optional<FolderTimes> times() const;
    SetTimeOutcome setLastWriteTime(FileTime time) const;
    // Unsupported where the platform cannot set one (Linux).
    SetTimeOutcome setCreationTime(FileTime time) const;

    // The platform's own handle (a descriptor, a HANDLE), for the platform's own code; the
    // handle keeps it.
    std::intptr_t native() const { return m_native; }

private:
    explicit FolderHandle(std::intptr_t native) : m_native(native) {}

    std::intptr_t m_native;
};

} // namespace varnock
