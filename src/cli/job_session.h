#pragma once

#include "cli/cli_window.h"
#include "jobs/job_request.h"
#include "platform/dry_run_file_system.h"
#include "search/search_progress.h"

#include <functional>
#include <memory>

namespace varnock {

// What a command's job changes and sees the disk with: the desktop trash, the file system's times
// and the disk itself, or for a dry run a trash that only records, times that are only reported,
// and a view of the disk in which both happened, so that the job runs as it would for real.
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
    const FileSystemView& view() const {
        return m_effects == JobEffects::Apply ? systemFileSystem() : m_dryRunView;
    }

private:
    const JobEffects m_effects;
    DesktopTrash m_desktopTrash;
    DryRunFileSystem m_dryRunView;
    RecordingTrash m_recordingTrash { m_dryRunView, &m_desktopTrash };
    SystemFileTimes m_systemTimes;
    DryRunFileTimes m_dryRunTimes { m_dryRunView };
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
