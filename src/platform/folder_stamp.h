#pragma once

#include "platform/file_system.h"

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

// Sets folder times for the folder jobs.
class FileTimeSetter {
public:
    virtual ~FileTimeSetter() = default;
    virtual bool canSetCreationTime() const = 0;
    virtual SetTimeOutcome setTime(const std::string& folder, FolderTime which, FileTime time) = 0;
};

// The file system's own times.
class SystemFileTimes final : public FileTimeSetter {
public:
    bool canSetCreationTime() const override { return varnock::canSetCreationTime(); }
    SetTimeOutcome setTime(const std::string& folder, FolderTime which, FileTime time) override {
        return which == FolderTime::Creation ? setCreationTime(folder, time)
                                             : setLastWriteTime(folder, time);
    }
};

} // namespace varnock
