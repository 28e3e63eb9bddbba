#pragma once

#include "jobs/job_request.h"
#include "platform/folder_stamp.h"
#include "platform/trash.h"
#include "search/search_progress.h"

#include <memory>

namespace varnock {

// What a command's job changes the disk with: the desktop trash and the file system's times, or
// for a dry run a trash that only records and times that are only reported.
class DiskTools final {
public:
    explicit DiskTools(JobEffects effects) : m_effects(effects) {}

    Trash& trash() {
        return m_effects == JobEffects::Apply ? static_cast<Trash&>(m_desktopTrash)
                                              : m_recordingTrash;
    }
    FileTimeSetter& times() {
        return m_effects == JobEffects::Apply ? static_cast<FileTimeSetter&>(m_systemTimes)
                                              : m_dryRunTimes;
    }

private:
    const JobEffects m_effects;
    DesktopTrash m_desktopTrash;
    RecordingTrash m_recordingTrash;
    SystemFileTimes m_systemTimes;
    DryRunFileTimes m_dryRunTimes;
};

// Runs one job on its job thread as the desktop program would, and waits for its end. Ctrl-C sets
// the stop flag, so the job winds down as the Stop button makes it. False, after saying so, when
// the thread could not be started.
bool runJobToEnd(std::unique_ptr<JobRequest> request, JobFlags& flags);

} // namespace varnock
