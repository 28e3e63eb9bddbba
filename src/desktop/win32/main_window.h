#pragma once

#include "desktop/shared/job_results.h"
#include "desktop/shared/search_settings.h"
#include "desktop/win32/app_state.h"
#include "desktop/win32/control_row_windows.h"
#include "desktop/win32/folder_list_view.h"
#include "desktop/win32/gui_handles.h"
#include "desktop/win32/list_context_menu.h"
#include "desktop/win32/message_window.h"
#include "desktop/win32/pass_progress_bar.h"
#include "desktop/win32/shell_context_menu.h"
#include "desktop/win32/status_bar.h"
#include "desktop/win32/tooltip.h"
#include "jobs/job_request.h"
#include "jobs/maintenance_jobs.h"
#include "platform/dry_run_file_system.h"
#include "platform/image_decoder.h"
#include "platform/trash.h"
#include "search/job_events.h"
#include "search/search_progress.h"

#include <memory>
#include <optional>
#include <string>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace varnock::win32 {

class ResultsWindow;
class ViewerWindow;

// The window "Varnock": the two folder lists, the five control rows and the status bar, laid out
// anew at every resize and DPI change. It shows what a job reports and answers the job's reads of
// the folder rows: each comes from the job thread and runs on the window thread while the job
// thread waits, so the window never waits for a job, nor for a trash call, which only jobs make.
class MainWindow final : public MessageWindow, public JobEvents, public FolderRows {
public:
    // flags must outlive every job thread.
    MainWindow(HINSTANCE instance, const AppState& state, JobFlags& flags);
    ~MainWindow() override;

    static void registerClass(HINSTANCE instance);

    void statusText(std::string_view text) override;
    void threadText(std::string_view text) override;
    void resultLine(ResultLine line, ResultText kind, std::string_view text) override;
    void folderDatesChanged(const FolderDatesUpdate& update) override;
    void tickedFolderDates(ListId list, const std::vector<FolderDatesUpdate>& updates) override;
    void sortError() override;
    void pairFound() override;
    void fileMoved(const RecycleRequest& request, const TrashedItem& item) override;
    void fileRefused(const RecycleRequest& request, RefusedBy by, std::string_view reason) override;
    void itemPutBack(std::size_t position, const PutBackResult& result) override;
    std::vector<FolderRow> rows(ListId list) override;

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void createChildren();
    void layout();
    void changeDpi(const RECT& suggested);
    void runCommand(int id);
    // While a job runs, says so and answers true.
    bool refuseWhileBusy();
    void showNotice(const std::string& text);
    // A search starts as it always has, as a preview, or as the preview's real run.
    enum class SearchKind { Real, Preview, CarryOut };
    void startSearch(SearchKind kind);
    SearchSettings currentSettings() const;
    // "この通り実行" as the preview and the current settings allow.
    void offerCarryOut();
    void carryOut();
    // What the job last started does with the results of the one before: a job that moves
    // items (or a preview's that would) replaces them, carrying out a preview turns its rows into
    // moves, a put-back updates them.
    enum class JobKind { Moves, CarryOut, PutBack };
    bool startRequest(JobWork work, JobKind kind);
    void startPutBack(std::vector<std::size_t> indexes);
    // Polled while a job runs; at its end shows what it moved.
    void watchJob();
    FolderListView& list(ListId id) { return id == ListId::A ? *m_listA : *m_listB; }
    std::optional<ListId> listOf(HWND window) const;
    void addFolder(ListId id, const std::string& folder, RowSelection selection);
    void openContextMenu(HWND list, LPARAM at);
    // A command of the list's context menu, on its command row.
    void runListCommand(ListId id, int command);
    void browseForFolder(ListId id);
    void moveRowToOtherList(ListId id);
    void startMaintenanceJob(ListId id, MaintenanceKind kind);
    void launchToolEntry(ListId id, int command);
    void addDroppedItems(HDROP drop, ListId id);
    void applyFolderDates(const FolderDatesUpdate& update);
    // The progress bar over the running pass's result line, hidden when no pass runs.
    void placePassProgress();
    void sortList(ListId id, int column);

    HINSTANCE m_instance;
    AppState m_state;
    JobFlags& m_flags;
    DpiScale m_scale;
    FontHandle m_font;
    std::unique_ptr<Tooltip> m_tips;
    std::unique_ptr<StatusBar> m_statusBar;
    std::unique_ptr<FolderListView> m_listA;
    std::unique_ptr<FolderListView> m_listB;
    std::unique_ptr<ControlRowWindows> m_controls;
    std::unique_ptr<PassProgressBar> m_passProgress;
    // The result line of the pass under way, which the progress bar covers; none between passes.
    std::optional<ResultLine> m_runningPass;
    SearchProgress m_progress;
    JpegDecoder m_decoder;
    DesktopTrash m_trash;
    SystemFileTimes m_fileTimes;
    ToolPaths m_tools;
    ShellContextMenu m_shellMenu;
    JobResults m_results;
    std::unique_ptr<ResultsWindow> m_resultsWindow;
    std::unique_ptr<ViewerWindow> m_viewer;
    // The last direction each column was sorted in, shared by both lists: +1, -1 or 0 for none.
    std::array<int, 3> m_columnDirections {};
    JobKind m_jobKind { JobKind::Moves };
    // A dry run's own trash and view of the disk, new for each preview.
    struct PreviewTools {
        DryRunFileSystem view;
        RecordingTrash trash;
        explicit PreviewTools(const Trash* real) : trash(view, real) {}
    };
    // Of the search last started; the job thread's reports read it on the window thread.
    SearchKind m_searchKind { SearchKind::Real };
    std::unique_ptr<PreviewTools> m_previewTools;
    // The settings of the preview the results show, until it is carried out or another job runs.
    std::optional<SearchSettings> m_previewSettings;
};

} // namespace varnock::win32
