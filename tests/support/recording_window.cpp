#include "recording_window.h"

namespace varnock::testing {

void RecordingWindow::add(std::string_view what, std::string_view text) {
    std::size_t number = 0;
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back({ std::string(what), std::string(text) });
        // Taken under the lock, so the number belongs to this entry even when several threads
        // report at once.
        number = m_calls.size();
    }
    // Runs after the lock is released: the mutex is not recursive, and a callback that reads
    // calls() would otherwise deadlock.
    if (onCall)
        onCall(number);
}

void RecordingWindow::resultLine(ResultLine line, ResultText, std::string_view text) {
    // add takes the mutex itself, so it has to finish before the lock below. An onCall triggered
    // here still finds the previous text in resultLine(line).
    add("result", text);
    std::lock_guard lock(m_mutex);
    m_resultLines[line] = std::string(text);
}

std::vector<FolderRow> RecordingWindow::rows(ListId list) {
    add("rows", "");
    std::lock_guard lock(m_mutex);
    // A list without an entry gets an empty one and so yields no rows.
    return rowTable[list];
}

void RecordingWindow::folderDatesChanged(const FolderDatesUpdate& update) {
    add("dates", update.folder);
    std::lock_guard lock(m_mutex);
    m_dateUpdates.push_back(update);
}

TrashResult RecordingWindow::moveToTrash(const std::string& path) {
    // Recorded before the move, so onCall runs while the file is still in place. m_recycled is
    // left to fileMoved and fileRefused.
    add("recycle", path);
    TrashResult result;
    result.moved = !recycler || recycler(path);
    if (!result.moved)
        result.error = "refused by the test";
    return result;
}

void RecordingWindow::fileMoved(const RecycleRequest& request, const TrashedItem&) {
    std::lock_guard lock(m_mutex);
    m_recycled.push_back(request);
}

void RecordingWindow::fileRefused(const RecycleRequest& request, RefusedBy by,
                                  std::string_view reason) {
    std::lock_guard lock(m_mutex);
    m_refusalReasons.emplace_back(reason);
    // What the job kept back never reached the trash.
    if (by == RefusedBy::Trash)
        m_recycled.push_back(request);
}

std::vector<std::string> RecordingWindow::refusalReasons() const {
    std::lock_guard lock(m_mutex);
    return m_refusalReasons;
}

void RecordingWindow::folderStamped(const FolderStamp& stamp) {
    add("stamp", stamp.folder);
    std::lock_guard lock(m_mutex);
    m_stamps.push_back(stamp);
}

std::vector<RecordingWindow::Call> RecordingWindow::calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<std::string> RecordingWindow::texts(std::string_view what) const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> result;
    for (const auto& call : m_calls) {
        if (call.what == what)
            result.push_back(call.text);
    }
    return result;
}

std::vector<RecycleRequest> RecordingWindow::recycled() const {
    std::lock_guard lock(m_mutex);
    return m_recycled;
}

std::vector<std::string> RecordingWindow::recycledPaths() const {
    std::vector<std::string> paths;
    for (const auto& request : recycled())
        paths.push_back(request.path);
    return paths;
}

std::vector<FolderDatesUpdate> RecordingWindow::dateUpdates() const {
    std::lock_guard lock(m_mutex);
    return m_dateUpdates;
}

std::vector<FolderStamp> RecordingWindow::stamps() const {
    std::lock_guard lock(m_mutex);
    return m_stamps;
}

std::string RecordingWindow::resultLine(ResultLine line) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_resultLines.find(line);
    // A line that was never reported gives an empty string, the same as one reported empty.
    return found == m_resultLines.end() ? std::string() : found->second;
}

} // namespace varnock::testing
