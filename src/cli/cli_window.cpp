#include "cli/cli_window.h"

#include "cli/csv_text.h"
#include "cli/json_text.h"
#include "cli/standard_output.h"
#include "cli/terminal_text.h"
#include "platform/text_format.h"
#include "texts/byte_size_text.h"
#include "texts/translation.h"

#include <algorithm>

namespace varnock {

namespace {

const char* decidedByName(DecidedBy by) {
    switch (by) {
    case DecidedBy::Newer:
        return "newer";
    case DecidedBy::Older:
        return "older";
    case DecidedBy::A:
        return "a";
    case DecidedBy::B:
        return "b";
    case DecidedBy::Smaller:
        return "smaller";
    }
    return "older";
}

const char* timeName(FolderTime which) {
    return which == FolderTime::Creation ? "created" : "modified";
}

// "51.4 MB, 51403221 bytes": readable, and exact for a program that adds up.
std::string byteSizes(std::uint64_t bytes) {
    const std::string exact =
        formatText(cliText("%llu bytes"), static_cast<unsigned long long>(bytes));
    return bytes < 1000 ? exact : readableByteSize(bytes) + ", " + exact;
}

// Back to the start of the line and everything after the cursor erased (ECMA-48 EL).
constexpr const char* ERASE_LINE = "\r\x1b[K";

} // namespace

// The caller must hold m_outputMutex, as the flag and the terminal line belong together.
void CliWindow::clearProgress() {
    if (!m_progressShown)
        return;
    std::fputs(ERASE_LINE, stderr);
    std::fflush(stderr);
    m_progressShown = false;
}

void CliWindow::showProgress(std::string_view text) {
    std::lock_guard lock(m_outputMutex);
    // The explicit length is needed because a string_view need not end in a null character.
    // Erasing first keeps the tail of a longer earlier text from showing.
    std::fprintf(stderr, "%s%.*s", ERASE_LINE, static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
    m_progressShown = true;
}

void CliWindow::endProgress() {
    std::lock_guard lock(m_outputMutex);
    clearProgress();
}

void CliWindow::printLine(std::string_view line) {
    std::lock_guard lock(m_outputMutex);
    clearProgress();
    writeOutputLine(line);
}

void CliWindow::printError(std::string_view line) {
    std::lock_guard lock(m_outputMutex);
    clearProgress();
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

void CliWindow::statusText(std::string_view text) {
    // Pass texts, deletions and final counters; the empty text that ends a job is not a line.
    if (m_format == OutputFormat::Human && !text.empty())
        printLine(terminalText(text));
}

void CliWindow::resultLine(ResultLine, ResultText kind, std::string_view text) {
    // Final lines are shown once already, as status text.
    if (m_format == OutputFormat::Human && kind == ResultText::Started)
        printLine(text);
}

void CliWindow::passFinished(const PassCounters& counters) {
    const bool decides =
        std::ranges::find(m_decidingPasses, counters.pass) != m_decidingPasses.end();
    PassSummary summary;
    {
        std::lock_guard lock(m_outputMutex);
        if (decides)
            m_passes.push_back(counters.pass);
        summary = m_groups.passSummary(counters.pass);
    }
    if (m_format != OutputFormat::Json)
        return;
    printLine(formatText("{\"event\":\"pass\",\"pass\":%d,\"loaded\":%d,\"compared\":%d,"
                         "\"hits\":%d,\"deleted\":%d,\"failed\":%d}",
                         counters.pass, counters.loaded, counters.compared, counters.hits,
                         counters.deleted, counters.failed));
    if (decides)
        printLine(formatText("{\"event\":\"summary\",\"pass\":%d,\"groups\":%d,\"moved\":%d,"
                             "\"bytes\":%llu}",
                             counters.pass, summary.groups, summary.moved,
                             static_cast<unsigned long long>(summary.bytes)));
}

std::vector<std::string> CliWindow::groupLines() const {
    std::vector<std::string> lines;
    for (const MoveGroup& group : m_groups.groups()) {
        lines.push_back(formatText(cliText("keeps %s"), terminalText(group.kept).c_str()));
        for (const std::size_t index : group.moves) {
            const GroupedMove& move = m_groups.moves()[index];
            lines.push_back(formatText(
                move.lastLink ? cliText("  pass %d: %s (%s)")
                              : cliText("  pass %d: %s (%s, another name of it stays)"),
                move.pass, terminalText(move.path).c_str(), readableByteSize(move.size).c_str()));
        }
    }
    return lines;
}

std::vector<std::string> CliWindow::passLines() const {
    std::vector<std::string> lines;
    for (const int pass : m_passes) {
        const PassSummary summary = m_groups.passSummary(pass);
        lines.push_back(
            formatText(cliText("pass %d: %d %s, %d %s to the trash (%s)"), pass, summary.groups,
                       summary.groups == 1 ? cliText("group") : cliText("groups"), summary.moved,
                       summary.moved == 1 ? cliText("copy") : cliText("copies"),
                       byteSizes(summary.bytes).c_str()));
    }
    return lines;
}

void CliWindow::folderDatesChanged(const FolderDatesUpdate& update) {
    if (m_format == OutputFormat::Json) {
        printLine(formatText("{\"event\":\"dates\",\"folder\":%s,\"modified\":%s,\"created\":%s}",
                             jsonString(update.folder).c_str(),
                             jsonString(formatDateText(update.times.lastWriteTime)).c_str(),
                             update.times.creationTime
                                 ? jsonString(formatDateText(*update.times.creationTime)).c_str()
                                 : "null"));
        return;
    }
    if (m_format != OutputFormat::Human)
        return;
    const std::string created = update.times.creationTime
                                    ? formatDateText(*update.times.creationTime)
                                    : std::string(translated("(このファイルシステムは保持しない)"));
    printLine(formatText(translated("%s: 更新日 %s 作成日 %s"), terminalText(update.folder).c_str(),
                         formatDateText(update.times.lastWriteTime).c_str(), created.c_str()));
}

void CliWindow::sortError() {
    std::lock_guard lock(m_outputMutex);
    clearProgress();
    std::fprintf(stderr, "%s\n", cliText("SORT ERROR"));
}

void CliWindow::printDeletion(const RecycleRequest& request, std::string_view result,
                              std::string_view reason) {
    if (!reason.empty())
        printError(formatText(cliText("not moved to the trash: %s: %s"),
                              terminalText(request.path).c_str(), terminalText(reason).c_str()));
    if (m_format == OutputFormat::Json) {
        const std::string reasonField =
            reason.empty() ? std::string() : ",\"reason\":" + jsonString(reason);
        if (request.what == RecycleWhat::Folder) {
            printLine(
                formatText("{\"event\":\"delete-folder\",\"folder\":%s,\"result\":\"%.*s\"%s}",
                           jsonString(request.path).c_str(), static_cast<int>(result.size()),
                           result.data(), reasonField.c_str()));
            return;
        }
        printLine(formatText(
            "{\"event\":\"delete\",\"pass\":%d,\"kept\":%s,\"deleted\":%s,\"width\":%d,"
            "\"height\":%d,\"meanDelta\":%d,\"meanDistance\":%d,\"by\":\"%s\",\"result\":\"%.*s\"%"
            "s}",
            request.passNumber, jsonString(request.keptPath).c_str(),
            jsonString(request.path).c_str(), keyWidth(request.key), keyHeight(request.key),
            request.meanDelta, request.meanDistance, decidedByName(request.decidedBy),
            static_cast<int>(result.size()), result.data(), reasonField.c_str()));
        return;
    }
    if (m_format == OutputFormat::Csv) {
        printLine(
            csvRow({ std::to_string(request.passNumber), request.path, request.keptPath,
                     std::to_string(keyWidth(request.key)), std::to_string(keyHeight(request.key)),
                     std::to_string(request.size), std::string(result), std::string(reason) }));
        return;
    }
    // Standard error has named a failed move already.
    if (!reason.empty() || m_format != OutputFormat::Human)
        return;
    const bool dryRun = m_effects == JobEffects::DryRun;
    const std::string path = terminalText(request.path);
    if (request.what == RecycleWhat::Folder) {
        printLine(formatText(dryRun ? cliText("would move %s to the trash")
                                    : cliText("moved %s to the trash"),
                             path.c_str()));
        return;
    }
    printLine(formatText(dryRun ? cliText("would move %s to the trash (keeps %s)")
                                : cliText("moved %s to the trash (keeps %s)"),
                         path.c_str(), terminalText(request.keptPath).c_str()));
}

void CliWindow::fileMoved(const RecycleRequest& request, const TrashedItem& item) {
    {
        std::lock_guard lock(m_outputMutex);
        ++m_moved;
        if (item.lastLink)
            m_movedBytes += request.size;
        if (request.what == RecycleWhat::File)
            m_groups.add({ request.path, request.keptPath, request.passNumber, request.size, true,
                           item.lastLink });
    }
    printDeletion(request, m_effects == JobEffects::DryRun ? "dry-run" : "trashed", {});
}

void CliWindow::fileRefused(const RecycleRequest& request, RefusedBy, std::string_view reason) {
    {
        std::lock_guard lock(m_outputMutex);
        ++m_failedMoves;
    }
    // Every failure says why, even where the trash gave no words for it.
    printDeletion(request, "failed", reason.empty() ? std::string_view("refused") : reason);
}

void CliWindow::notWalked(std::string_view path, std::string_view reason) {
    {
        std::lock_guard lock(m_outputMutex);
        ++m_notWalked;
    }
    printError(formatText(cliText("not read: %s: %s"), terminalText(path).c_str(),
                          terminalText(reason).c_str()));
}

void CliWindow::folderStamped(const FolderStamp& stamp) {
    // A time the system cannot set is not one a dry run would set either.
    const char* result = stamp.result == SetTimeResult::Unsupported ? "unsupported"
                         : m_effects == JobEffects::DryRun          ? "dry-run"
                         : stamp.result == SetTimeResult::Done      ? "set"
                                                                    : "failed";
    {
        std::lock_guard lock(m_outputMutex);
        if (stamp.result == SetTimeResult::Done)
            ++m_stamped;
        else if (stamp.result == SetTimeResult::Failed)
            ++m_failedStamps;
    }
    if (stamp.result == SetTimeResult::Failed)
        printError(formatText(
            cliText("not set: %s %s: %s"),
            stamp.which == FolderTime::Creation ? cliText("created") : cliText("modified"),
            terminalText(stamp.folder).c_str(), terminalText(stamp.reason).c_str()));
    if (m_format == OutputFormat::Json) {
        const std::string reasonField = stamp.result == SetTimeResult::Failed
                                            ? ",\"reason\":" + jsonString(stamp.reason)
                                            : std::string();
        printLine(formatText("{\"event\":\"stamp\",\"folder\":%s,\"time\":\"%s\",\"value\":%s,"
                             "\"result\":\"%s\"%s}",
                             jsonString(stamp.folder).c_str(), timeName(stamp.which),
                             jsonString(formatDateText(stamp.time)).c_str(), result,
                             reasonField.c_str()));
        return;
    }
    if (m_format != OutputFormat::Human)
        return;
    // The words of a line, which a reader of either language reads as one.
    const char* format = stamp.result == SetTimeResult::Unsupported
                             ? cliText("unsupported %s %s: %s")
                         : m_effects == JobEffects::DryRun     ? cliText("dry-run %s %s: %s")
                         : stamp.result == SetTimeResult::Done ? cliText("set %s %s: %s")
                                                               : cliText("failed %s %s: %s");
    const char* which =
        stamp.which == FolderTime::Creation ? cliText("created") : cliText("modified");
    printLine(formatText(format, which, formatDateText(stamp.time).c_str(),
                         terminalText(stamp.folder).c_str()));
}

void CliWindow::printTotals(TotalsOf totals) {
    if (m_format != OutputFormat::Human && m_format != OutputFormat::Quiet)
        return;
    const bool dryRun = m_effects == JobEffects::DryRun;
    std::string dryRunLine = cliText("dry run: nothing was moved");
    std::string line;
    std::vector<std::string> searchLines;
    {
        std::lock_guard lock(m_outputMutex);
        switch (totals) {
        case TotalsOf::Pictures:
            if (m_showsGroups)
                searchLines = groupLines();
            for (std::string& passLine : passLines())
                searchLines.push_back(std::move(passLine));
            line = formatText(dryRun ? cliText("would move %d (%s), failed %d")
                                     : cliText("moved %d (%s), failed %d"),
                              m_moved, byteSizes(m_movedBytes).c_str(), m_failedMoves);
            break;
        case TotalsOf::Folders:
            line = formatText(dryRun ? cliText("would move %d, failed %d")
                                     : cliText("moved %d, failed %d"),
                              m_moved, m_failedMoves);
            break;
        case TotalsOf::Times:
            dryRunLine = cliText("dry run: nothing was changed");
            line = formatText(dryRun ? cliText("would set %d, failed %d")
                                     : cliText("set %d, failed %d"),
                              m_stamped, m_failedStamps);
            break;
        }
    }
    for (const std::string& searchLine : searchLines)
        printLine(searchLine);
    if (dryRun)
        printLine(dryRunLine);
    printLine(line);
}

// True after a single failed move, failed stamp or unread path; runCatalog turns it into its exit
// status.
bool CliWindow::anythingFailed() const {
    std::lock_guard lock(m_outputMutex);
    return m_failedMoves + m_failedStamps + m_notWalked > 0;
}

} // namespace varnock
