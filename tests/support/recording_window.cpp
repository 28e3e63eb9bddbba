#include "recording_window.h"

namespace varnock::testing {

void RecordingWindow::add(std::string_view what, std::string_view text) {
    std::size_t number = 0;
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back({ std::string(what), std::string(text) });
        number = m_calls.size();
    }
    if (onCall)
        onCall(number);
}

void RecordingWindow::setResultLine(ResultLine line, ResultText, std::string_view text) {
    add("result", text);
    std::lock_guard lock(m_mutex);
    m_resultLines[line] = std::string(text);
}

int RecordingWindow::folderRowCount(ListId list) {
    add("row-count", "");
    return static_cast<int>(rows[list].size());
}

FolderRow RecordingWindow::folderRow(ListId list, int index) {
    return rows[list].at(static_cast<std::size_t>(index));
}

void RecordingWindow::updateFolderDates(const FolderDatesUpdate& update) {
    add("dates", update.folder);
    std::lock_guard lock(m_mutex);
    m_dateUpdates.push_back(update);
}

bool RecordingWindow::recycle(const RecycleRequest& request) {
    add("recycle", request.path);
    const bool moved = recycler ? recycler(request) : true;
    std::lock_guard lock(m_mutex);
    m_recycled.push_back(request);
    return moved;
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
    return found == m_resultLines.end() ? std::string() : found->second;
}

} // namespace varnock::testing
