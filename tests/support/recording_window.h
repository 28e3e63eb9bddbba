#pragma once

#include "platform/trash.h"
#include "search/folder_rows.h"
#include "search/job_events.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace varnock::testing {

// Stands in for a front end and the trash: records what a job reports and what it moves, and
// answers from a table of folder rows. Moving is handed to `recycler` (a real trash or a fake);
// without one it succeeds without touching disk.
class RecordingWindow : public JobEvents, public FolderRows, public Trash {
public:
    struct Call {
        std::string what; // "status", "thread", "result", "repaint", "refresh", "dates", ...
        std::string text;
    };

    std::map<ListId, std::vector<FolderRow>> rowTable;
    std::function<bool(const std::string& path)> recycler;
    // Told the number of each recorded call, counted from 1, on the thread that made it, after
    // the call is recorded and before it returns: a test can press Stop at any chosen moment.
    std::function<void(std::size_t)> onCall;

    void statusText(std::string_view text) override { add("status", text); }
    void threadText(std::string_view text) override { add("thread", text); }
    void resultLine(ResultLine line, ResultText kind, std::string_view text) override;
    void folderScanned(ListId list) override { add("repaint", list == ListId::A ? "A" : "B"); }
    void tickedFolderDates(ListId list, const std::vector<FolderDatesUpdate>&) override {
        add("refresh", list == ListId::A ? "A" : "B");
    }
    void folderDatesChanged(const FolderDatesUpdate& update) override;
    void sortError() override { add("sort-error", ""); }
    void pairFound() override { add("pair", ""); }
    void notWalked(std::string_view path, std::string_view reason) override {
        add("not-walked", std::string(path) + ": " + std::string(reason));
    }
    void fileMoved(const RecycleRequest& request, const TrashedItem&) override;
    void fileRefused(const RecycleRequest& request, RefusedBy by, std::string_view) override;
    void folderStamped(const FolderStamp& stamp) override;

    std::vector<FolderRow> rows(ListId list) override;
    TrashResult moveToTrash(const std::string& path) override;

    std::vector<Call> calls() const;
    // Texts of one kind of call, in order.
    std::vector<std::string> texts(std::string_view what) const;
    // Everything handed to the trash, in order, whether it went or not.
    std::vector<RecycleRequest> recycled() const;
    // The paths of recycled(), in order.
    std::vector<std::string> recycledPaths() const;
    // Why each refused item stayed, in order.
    std::vector<std::string> refusalReasons() const;
    std::vector<FolderDatesUpdate> dateUpdates() const;
    std::vector<FolderStamp> stamps() const;
    std::string resultLine(ResultLine line) const;

private:
    void add(std::string_view what, std::string_view text);

    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
    std::vector<RecycleRequest> m_recycled;
    std::vector<std::string> m_refusalReasons;
    std::vector<FolderDatesUpdate> m_dateUpdates;
    std::vector<FolderStamp> m_stamps;
    std::map<ResultLine, std::string> m_resultLines;
};

} // namespace varnock::testing
