#pragma once

#include "jobs/job_request.h"
#include "platform/trash.h"
#include "search/search_progress.h"
#include "search/search_window.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace varnock {

enum class OutputFormat { Human, Json };

// The headless front end's window: prints what a job shows, answers the folder rows from the
// command line, and recycles through the desktop trash unless this is a dry run.
class CliWindow final : public SearchWindow {
public:
    CliWindow(OutputFormat format, JobEffects effects, const SearchProgress& progress, Trash& trash)
        : m_format(format), m_effects(effects), m_progress(progress), m_trash(trash) {}

    void addFolder(ListId list, const std::string& folder) {
        m_rows[list].push_back({ folder, true });
    }

    void setStatusText(std::string_view text) override;
    void setThreadText(std::string_view) override {}
    void setResultLine(ResultLine line, ResultText kind, std::string_view text) override;
    int folderRowCount(ListId list) override;
    FolderRow folderRow(ListId list, int index) override;
    void repaintList(ListId) override {}
    void refreshTickedFolderDates(ListId) override {}
    void updateFolderDates(const FolderDatesUpdate& update) override;
    void showSortError() override;
    void showMatchedPair() override {}
    bool recycle(const RecycleRequest& request) override;
    void recycleRefused(const RecycleRequest& request, std::string_view reason) override;
    void folderStamped(const FolderStamp& stamp) override;

private:
    void printLine(std::string_view line);
    void printDeletion(const RecycleRequest& request, std::string_view result,
                       std::string_view reason);

    OutputFormat m_format;
    JobEffects m_effects;
    const SearchProgress& m_progress;
    Trash& m_trash;
    std::map<ListId, std::vector<FolderRow>> m_rows;
    std::mutex m_outputMutex;
};

} // namespace varnock
