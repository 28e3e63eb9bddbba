#pragma once

#include "platform/file_system.h"
#include "platform/folder_handle.h"

#include <optional>
#include <string>
#include <vector>

namespace varnock {

// The file system as a job sees it. Every listing, look and time a job reads goes through one
// view, so that a dry run sees what its own moves and stamps would have made of the disk.
class FileSystemView {
public:
    virtual ~FileSystemView() = default;

    // As the functions of the same names in file_system.h, which the plain view is.
    virtual Result<std::vector<DirectoryEntry>> listDirectory(const std::string& folder,
                                                              EntryTimes times) const;
    virtual Result<FileStamp> stat(const std::string& path) const;
    virtual bool isDirectory(const std::string& path) const;
    virtual bool isDirectoryEmpty(const std::string& path) const;
    virtual std::optional<FolderTimes> folderTimes(const std::string& path) const;
    // As FolderHandle::list and FolderHandle::isEmpty of folder, the folder at path held open.
    virtual Result<std::vector<DirectoryEntry>>
    listFolder(const FolderHandle& folder, const std::string& path, EntryTimes times) const;
    virtual bool isFolderEmpty(const FolderHandle& folder, const std::string& path) const;
};

// The disk as it is.
const FileSystemView& systemFileSystem();

} // namespace varnock
