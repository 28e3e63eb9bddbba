#pragma once

#include "platform/file_system.h"
#include "platform/folder_handle.h"

#include <string>

namespace varnock {

enum class FolderTime { Creation, LastWrite };

// A folder time a job set, or would set in a dry run, and how that went.
struct FolderStamp {
    std::string folder;
    FolderTime which { FolderTime::LastWrite };
    FileTime time;
    SetTimeResult result { SetTimeResult::Done };
    std::string reason; // why it failed
};

// Sets folder times for the folder jobs, through the folder held open, whose path is path.
class FileTimeSetter {
public:
    virtual ~FileTimeSetter() = default;
    virtual bool canSetCreationTime() const = 0;
    virtual SetTimeOutcome setTime(const FolderHandle& folder, const std::string& path,
                                   FolderTime which, FileTime time) = 0;
};

// The file system's own times.
class SystemFileTimes final : public FileTimeSetter {
public:
    bool canSetCreationTime() const override { return varnock::canSetCreationTime(); }
    SetTimeOutcome setTime(const FolderHandle& folder, const std::string&, FolderTime which,
                           FileTime time) override {
        return which == FolderTime::Creation ? folder.setCreationTime(time)
                                             : folder.setLastWriteTime(time);
    }
};

} // namespace varnock
