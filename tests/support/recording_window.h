#pragma once

#include "search/search_window.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace varnock::testing {

// A window that records what a job tells it and answers from a table of folder rows. Recycling
// is handed to `recycler` (a real trash or a fake); without one it succeeds without touching disk.
class RecordingWindow : public SearchWindow {
public:
    struct Call {
        std::string what; // "status", "thread", "result", "repaint", "refresh", "dates", ...
        std::string text;
    };

    std::map<ListId, std::vector<FolderRow>> rows;
    std::function<bool(const RecycleRequest&)> recycler;
    // Told the number of each recorded call, counted from 1, on the thread that made it, after
    // the call is recorded and before it returns: a test can press Stop at any chosen moment.
    std::function<void(std::size_t)> onCall;

    void setStatusText(std::string_view text) override { add("status", text); }
    void setThreadText(std::string_view text) override { add("thread", text); }
    void setResultLine(ResultLine line, ResultText kind, std::string_view text) override;
    int folderRowCount(ListId list) override;
    FolderRow folderRow(ListId list, int index) override;
    void repaintList(ListId list) override { add("repaint", list == ListId::A ? "A" : "B"); }
    void refreshTickedFolderDates(ListId list) override {
        add("refresh", list == ListId::A ? "A" : "B");
    }
    void updateFolderDates(const FolderDatesUpdate& update) override;
    void showSortError() override { add("sort-error", ""); }
    void showMatchedPair() override { add("pair", ""); }
    bool recycle(const RecycleRequest& request) override;
    void folderStamped(const FolderStamp& stamp) override;

    std::vector<Call> calls() const;
    // Texts of one kind of call, in order.
    std::vector<std::string> texts(std::string_view what) const;
    std::vector<RecycleRequest> recycled() const;
    // The paths of recycled(), in order.
    std::vector<std::string> recycledPaths() const;
    std::vector<FolderDatesUpdate> dateUpdates() const;
    std::vector<FolderStamp> stamps() const;
    std::string resultLine(ResultLine line) const;

private:
    void add(std::string_view what, std::string_view text);

    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
    std::vector<RecycleRequest> m_recycled;
    std::vector<FolderDatesUpdate> m_dateUpdates;
    std::vector<FolderStamp> m_stamps;
    std::map<ResultLine, std::string> m_resultLines;
};

} // namespace varnock::testing
