#pragma once

#include "jobs/job_request.h"
#include "search/job_events.h"
#include "search/move_groups.h"

#include <cstdint>
#include <mutex>
#include <string_view>

namespace varnock {

// Text lines; only what went wrong and the totals; JSON lines; a CSV table of the moves.
enum class OutputFormat { Human, Quiet, Json, Csv };

// What a job's last text line adds up.
enum class TotalsOf { Pictures, Folders, Times };

// The headless front end's window: prints what a job reports in the format asked for.
class CliWindow final : public JobEvents {
public:
    // effects: whether the job changes the disk, or only a recording trash takes what it moves.
    CliWindow(OutputFormat format, JobEffects effects) : m_format(format), m_effects(effects) {}

    void statusText(std::string_view text) override;
    // The line of each move names the item already.
    void itemText(std::string_view) override {}
    void resultLine(ResultLine line, ResultText kind, std::string_view text) override;
    void passFinished(const PassCounters& counters) override;
    void fileMoved(const RecycleRequest& request, const TrashedItem&) override;
    void fileRefused(const RecycleRequest& request, RefusedBy, std::string_view reason) override;
    void folderStamped(const FolderStamp& stamp) override;
    void folderDatesChanged(const FolderDatesUpdate& update) override;
    void notWalked(std::string_view path, std::string_view reason) override;
    void sortError() override;

    // The text output's last lines: that a dry run is one, with --groups each file that stays and
    // the files that went for it, a line of totals per pass of a search, and what the job did (or
    // would do) of what totals names. Nothing in JSON or CSV, whose lines add up to
    // the same.
    void printTotals(TotalsOf totals);
    void showGroups() { m_showsGroups = true; }
    // The passes of a search whose policy moves files, which each get a summary.
    void setDecidingPasses(std::vector<int> passes) { m_decidingPasses = std::move(passes); }
    // Whether a move or a time stamp failed, or a walk could not read a folder.
    bool anythingFailed() const;

    // The progress line on stderr, a terminal's: drawn again in place, taken away before any other
    // line is printed and by endProgress.
    void showProgress(std::string_view text);
    void endProgress();

private:
    void printLine(std::string_view line);
    void printError(std::string_view line);
    // Call with m_outputMutex held.
    void clearProgress();
    void printDeletion(const RecycleRequest& request, std::string_view result,
                       std::string_view reason);
    // Call with m_outputMutex held.
    std::vector<std::string> groupLines() const;
    std::vector<std::string> passLines() const;

    const OutputFormat m_format;
    const JobEffects m_effects;
    mutable std::mutex m_outputMutex;
    // Counted under the output mutex.
    int m_moved { 0 };
    std::uint64_t m_movedBytes { 0 };
    int m_failedMoves { 0 };
    int m_stamped { 0 };
    int m_failedStamps { 0 };
    int m_notWalked { 0 };
    MoveGroups m_groups;
    std::vector<int> m_decidingPasses;
    std::vector<int> m_passes; // those of m_decidingPasses that finished, in order
    bool m_showsGroups { false };
    bool m_progressShown { false };
};

} // namespace varnock
