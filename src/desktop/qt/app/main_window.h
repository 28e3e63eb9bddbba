#pragma once

// Qt 6.4's moc cannot parse the C++20 standard library headers that the engine's headers reach;
// it needs none of their declarations.
#ifndef Q_MOC_RUN
#include "desktop/qt/app/app_state.h"
#include "desktop/qt/lists/context_menu.h"
#include "desktop/qt/lists/folder_lists.h"
#include "desktop/shared/control_rows.h"
#include "desktop/shared/job_results.h"
#include "desktop/shared/search_settings.h"
#include "jobs/job_runner.h"
#include "platform/desktop_shell.h"
#include "platform/dry_run_file_system.h"
#include "platform/image_decoder.h"
#include "platform/trash.h"
#include "search/folder_rows.h"
#include "search/job_events.h"
#include "search/search_progress.h"
#include "search/search_request.h"
#endif

#include <QHash>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace varnock {

class MatchViewer;
class PassProgressBar;
class ResultsWindow;
class StatusBar;

using JobStarter = std::function<JobStart(std::unique_ptr<JobRequest>)>;

// The window "Varnock": the two folder lists, the five control rows and the status bar, laid out
// anew at every resize. It shows what a job reports and answers its reads of the folder rows:
// each comes from the job thread and is served on the window thread while the job thread waits,
// so the window itself never waits for a job, nor for the disk, which only the job touches.
class MainWindow final : public QWidget, public JobEvents, public FolderRows {
    Q_OBJECT
    Q_DISABLE_COPY(MainWindow)

public:
    // flags must outlive every job thread, which may still be ending when the window goes. trash
    // takes what a job recycles, on the job thread.
    MainWindow(const AppState& state, JobFlags& flags, JobStarter starter = startJob,
               FolderBrowser browser = browseWithFolderDialog,
               std::unique_ptr<Trash> trash = std::make_unique<DesktopTrash>());
    ~MainWindow() override;

    // The control of a control row with that id; null for any other id.
    QWidget* control(int id) const;
    FolderLists& folderLists() { return *m_lists; }
    ListContextMenu& contextMenu() { return *m_contextMenu; }
    StatusBar& statusBar() { return *m_statusBar; }
    MatchViewer& viewer() { return *m_viewer; }
    ResultsWindow& resultsWindow() { return *m_resultsWindow; }
    JobResults& results() { return m_results; }
    SearchProgress& progress() { return m_progress; }
    PassProgressBar& passProgress() { return *m_passProgress; }
    int statusHeight() const { return m_statusHeight; }

    // Window thread: what a click on the control with that id, or the popup entry, does.
    void runCommand(int id);

    void statusText(std::string_view text) override;
    void threadText(std::string_view text) override;
    void resultLine(ResultLine line, ResultText kind, std::string_view text) override;
    void folderScanned(ListId list) override;
    void folderDatesChanged(const FolderDatesUpdate& update) override;
    void tickedFolderDates(ListId list, const std::vector<FolderDatesUpdate>& updates) override;
    void sortError() override;
    void pairFound() override;
    void fileMoved(const RecycleRequest& request, const TrashedItem& item) override;
    void fileRefused(const RecycleRequest& request, RefusedBy by, std::string_view reason) override;
    void itemPutBack(std::size_t position, const PutBackResult& result) override;
    std::vector<FolderRow> rows(ListId list) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A dry run's own trash and view of the disk, new for each preview.
    struct PreviewTools {
        DryRunFileSystem view;
        RecordingTrash trash;
        explicit PreviewTools(const Trash* real) : trash(view, real) {}
    };
    // A search starts as it always has, as a preview, or as the preview's real run.
    // PutBack is the one job that is no search: the results window's, which keeps the results.
    enum class SearchKind { Real, Preview, CarryOut, PutBack };

    void createControlRows();
    void layoutWindow();
    SearchSettings currentSettings() const;
    void startSearch(SearchKind kind);
    // "この通り実行" as the preview and the current settings allow.
    void offerCarryOut();
    void carryOut();
    void startMaintenanceJob(MaintenanceKind kind, const std::string& folder, ListId list);
    // Gives the work what every job needs and starts it; says so when no thread could start.
    // Whether it started.
    bool startRequest(JobWork work, SearchKind kind = SearchKind::Real);
    // Polled while a job runs: where it is, and at its end what it passed over and moved.
    void showJobProgress();
    void showResultsPair(std::size_t index);
    // The progress bar over the running pass's result line, hidden when no pass runs.
    void placePassProgress();
    // While a job runs, says so and answers true.
    bool refuseWhileBusy();
    bool isChecked(int id) const;
    // Runs function on the window thread and returns its result once it has run there.
    template <typename Function> auto onWindowThread(Function function);

    JobFlags& m_flags;
    JobStarter m_starter;
    SearchProgress m_progress;
    JpegDecoder m_decoder;
    std::unique_ptr<Trash> m_trash;
    SystemFileTimes m_fileTimes;
    GioDesktopShell m_shell;
    StatusBar* m_statusBar { nullptr };
    int m_statusHeight { 0 }; // measured once, when the status bar is made
    FolderLists* m_lists { nullptr };
    ListContextMenu* m_contextMenu { nullptr };
    QHash<int, QWidget*> m_controls;
    MatchViewer* m_viewer { nullptr }; // a window of its own, owned by this one
    JobResults m_results;
    ResultsWindow* m_resultsWindow { nullptr }; // a window of its own, owned by this one
    QTimer* m_progressTimer { nullptr };
    PassProgressBar* m_passProgress { nullptr };
    // The result line of the pass under way, which the progress bar covers; none between passes.
    std::optional<ResultLine> m_runningPass;
    // Of the job last started; the job thread's reports read it on the window thread.
    SearchKind m_searchKind { SearchKind::Real };
    std::unique_ptr<PreviewTools> m_previewTools;
    // The settings of the preview the results show, until it is carried out or another job runs.
    std::optional<SearchSettings> m_previewSettings;
};

} // namespace varnock
