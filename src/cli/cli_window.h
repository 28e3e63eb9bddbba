#pragma once

#include "jobs/job_request.h"
#include "search/job_events.h"

#include <mutex>
#include <string_view>

namespace varnock {

enum class OutputFormat { Human, Json };

// The headless front end's window: prints what a job reports, as text or as JSON lines.
class CliWindow final : public JobEvents {
public:
    // effects: whether the job changes the disk, or only a recording trash takes what it moves.
    CliWindow(OutputFormat format, JobEffects effects) : m_format(format), m_effects(effects) {}

    void statusText(std::string_view text) override;
    void resultLine(ResultLine line, ResultText kind, std::string_view text) override;
    void passFinished(const PassCounters& counters) override;
    void fileMoved(const RecycleRequest& request) override;
    void fileRefused(const RecycleRequest& request, RefusedBy, std::string_view reason) override;
    void folderStamped(const FolderStamp& stamp) override;
    void folderDatesChanged(const FolderDatesUpdate& update) override;
    void sortError() override;

private:
    void printLine(std::string_view line);
    void printDeletion(const RecycleRequest& request, std::string_view result,
                       std::string_view reason);

    const OutputFormat m_format;
    const JobEffects m_effects;
    std::mutex m_outputMutex;
};

} // namespace varnock
