#pragma once

#include "cli/cli_window.h"
#include "jobs/job_request.h"
#include "platform/folder_stamp.h"
#include "platform/trash.h"
#include "search/search_progress.h"

#include <functional>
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

// How a run of a job ended.
struct JobRun {
    bool started { false };
    int stoppedBy { 0 }; // the signal that stopped it, if one did
};

// Runs one job on its job thread as the desktop program would, and waits for its end. Ctrl-C (or
// SIGTERM) sets the stop flag, so the job winds down as the Stop button makes it. Not started,
// after saying so, when the thread could not be started. While the job runs, tick (when given) is
// called about four times a second.
JobRun runJobToEnd(std::unique_ptr<JobRequest> request, JobFlags& flags,
                   const std::function<void()>& tick = {});

// The exit status of a job's command once its last lines are out: 128 and the signal's number
// after a stop by signal, as a shell reports a program the signal ended.
int exitStatus(const JobRun& run, const CliWindow& window);

} // namespace varnock
