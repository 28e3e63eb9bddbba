#include "cli/cli_window.h"

#include "cli/json_text.h"
#include "search/text_format.h"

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

void CliWindow::setStatusText(std::string_view text) {
    // Pass texts, deletions and final counters; the empty text that ends a job is not a line.
    if (m_format == OutputFormat::Human && !text.empty())
        printLine(text);
}

void CliWindow::setResultLine(ResultLine line, ResultText kind, std::string_view text) {
    if (m_format == OutputFormat::Human) {
        // Final lines are shown once already, as status text.
        if (kind == ResultText::Started)
            printLine(text);
        return;
    }
    if (kind != ResultText::Final)
        return;
    const int pass = line == ResultLine::PassA ? 1 : line == ResultLine::PassB ? 2 : 3;
    printLine(formatText("{\"event\":\"pass\",\"pass\":%d,\"loaded\":%d,\"compared\":%d,"
                         "\"hits\":%d,\"deleted\":%d,\"failed\":%d}",
                         pass, m_progress.loadedCount.load(), m_progress.comparedCount.load(),
                         m_progress.hitCount.load(), m_progress.deletedCount.load(),
                         m_progress.failedCount.load()));
}

int CliWindow::folderRowCount(ListId list) {
    return static_cast<int>(m_rows[list].size());
}

FolderRow CliWindow::folderRow(ListId list, int index) {
    return m_rows[list].at(static_cast<std::size_t>(index));
}

void CliWindow::updateFolderDates(const FolderDatesUpdate& update) {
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
    printLine(formatText("%s: 更新日 %s 作成日 %s", update.folder.c_str(),
                         formatDateText(update.times.lastWriteTime).c_str(), created.c_str()));
}

void CliWindow::showSortError() {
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

bool CliWindow::recycle(const RecycleRequest& request) {
    if (m_effects == JobEffects::DryRun) {
        printDeletion(request, "dry-run", {});
        return true;
    }
    const TrashResult result = m_trash.moveToTrash(request.path);
    printDeletion(request, result.moved ? "trashed" : "failed", result.error);
    return result.moved;
}

void CliWindow::recycleRefused(const RecycleRequest& request, std::string_view reason) {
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
