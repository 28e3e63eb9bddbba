#include "cli/cli_window.h"

#include "cli/json_text.h"
#include "platform/text_format.h"
#include "texts/translation.h"

namespace varnock {

namespace {

const char* timeName(FolderTime which) {
    return which == FolderTime::Creation ? "created" : "modified";
}

} // namespace

void CliWindow::printLine(std::string_view line) {
    std::lock_guard lock(m_outputMutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void CliWindow::statusText(std::string_view text) {
    // Pass texts, deletions and final counters; the empty text that ends a job is not a line.
    if (m_format == OutputFormat::Human && !text.empty())
        printLine(text);
}

void CliWindow::resultLine(ResultLine, ResultText kind, std::string_view text) {
    // Final lines are shown once already, as status text.
    if (m_format == OutputFormat::Human && kind == ResultText::Started)
        printLine(text);
}

void CliWindow::passFinished(const PassCounters& counters) {
    if (m_format != OutputFormat::Json)
        return;
    printLine(formatText("{\"event\":\"pass\",\"pass\":%d,\"loaded\":%d,\"compared\":%d,"
                         "\"hits\":%d,\"deleted\":%d,\"failed\":%d}",
                         counters.pass, counters.loaded, counters.compared, counters.hits,
                         counters.deleted, counters.failed));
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
    const std::string created = update.times.creationTime
                                    ? formatDateText(*update.times.creationTime)
                                    : std::string("(not kept by this file system)");
    printLine(formatText(translated("%s: 更新日 %s 作成日 %s"), update.folder.c_str(),
                         formatDateText(update.times.lastWriteTime).c_str(), created.c_str()));
}

void CliWindow::sortError() {
    std::lock_guard lock(m_outputMutex);
    std::fputs("SORT ERROR\n", stderr);
}

void CliWindow::printDeletion(const RecycleRequest& request, std::string_view result,
                              std::string_view reason) {
    if (m_format == OutputFormat::Json) {
        if (request.what == RecycleWhat::Folder) {
            printLine(formatText("{\"event\":\"delete-folder\",\"folder\":%s,\"result\":\"%.*s\"}",
                                 jsonString(request.path).c_str(), static_cast<int>(result.size()),
                                 result.data()));
            return;
        }
        printLine(
            formatText("{\"event\":\"delete\",\"pass\":%d,\"kept\":%s,\"deleted\":%s,\"width\":%d,"
                       "\"height\":%d,\"meanDelta\":%d,\"meanDistance\":%d,\"result\":\"%.*s\"}",
                       request.passNumber, jsonString(request.keptPath).c_str(),
                       jsonString(request.path).c_str(), keyWidth(request.key),
                       keyHeight(request.key), request.meanDelta, request.meanDistance,
                       static_cast<int>(result.size()), result.data()));
        return;
    }
    // The status line that follows names the file; say here only what the line cannot.
    if (request.what == RecycleWhat::Folder)
        printLine(formatText("%.*s: %s", static_cast<int>(result.size()), result.data(),
                             request.path.c_str()));
    if (!reason.empty()) {
        std::lock_guard lock(m_outputMutex);
        std::fprintf(stderr, "not moved to the trash: %s: %.*s\n", request.path.c_str(),
                     static_cast<int>(reason.size()), reason.data());
    }
}

void CliWindow::fileMoved(const RecycleRequest& request) {
    printDeletion(request, m_effects == JobEffects::DryRun ? "dry-run" : "trashed", {});
}

void CliWindow::fileRefused(const RecycleRequest& request, RefusedBy, std::string_view reason) {
    printDeletion(request, "failed", reason);
}

void CliWindow::folderStamped(const FolderStamp& stamp) {
    // A time the system cannot set is not one a dry run would set either.
    const char* result = stamp.result == SetTimeResult::Unsupported ? "unsupported"
                         : m_effects == JobEffects::DryRun          ? "dry-run"
                         : stamp.result == SetTimeResult::Done      ? "set"
                                                                    : "failed";
    if (m_format == OutputFormat::Json) {
        printLine(formatText("{\"event\":\"stamp\",\"folder\":%s,\"time\":\"%s\",\"value\":%s,"
                             "\"result\":\"%s\"}",
                             jsonString(stamp.folder).c_str(), timeName(stamp.which),
                             jsonString(formatDateText(stamp.time)).c_str(), result));
        return;
    }
    printLine(formatText("%s %s %s: %s", result, timeName(stamp.which),
                         formatDateText(stamp.time).c_str(), stamp.folder.c_str()));
}

} // namespace varnock
