#include "platform/file_system_view.h"

namespace varnock {

Result<std::vector<DirectoryEntry>> FileSystemView::listDirectory(const std::string& folder,
                                                                  EntryTimes times) const {
    return varnock::listDirectory(folder, times);
}

Result<FileStamp> FileSystemView::stat(const std::string& path) const {
    return statPath(path);
}

bool FileSystemView::isDirectory(const std::string& path) const {
    return varnock::isDirectory(path);
}

bool FileSystemView::isDirectoryEmpty(const std::string& path) const {
    return varnock::isDirectoryEmpty(path);
}

std::optional<FolderTimes> FileSystemView::folderTimes(const std::string& path) const {
    return readFolderTimes(path);
}

Result<std::vector<DirectoryEntry>>
FileSystemView::listFolder(const FolderHandle& folder, const std::string&, EntryTimes times) const {
    return folder.list(times);
}

bool FileSystemView::isFolderEmpty(const FolderHandle& folder, const std::string&) const {
    return folder.isEmpty();
}

const FileSystemView& systemFileSystem() {
    // Built once on first use, even with several threads, and holds no data of its own.
    static const FileSystemView view;
    return view;
}

} // namespace varnock
