#include "desktop/qt/app/main_window.h"

#include "desktop/qt/app/message_box.h"
#include "desktop/qt/app/pass_progress_bar.h"
#include "desktop/qt/app/program_look.h"
#include "desktop/qt/app/results_window.h"
#include "desktop/qt/app/status_bar.h"
#include "desktop/qt/viewer/match_viewer.h"
#include "desktop/qt/widgets/fitted_button.h"
#include "desktop/qt/widgets/fitted_label.h"
#include "desktop/qt/widgets/qt_rect.h"
#include "desktop/qt/widgets/radio_tab_stop.h"
#include "desktop/shared/main_layout.h"
#include "desktop/shared/main_window_texts.h"
#include "desktop/shared/search_choices.h"
#include "desktop/shared/viewer_statistics.h"
#include "search/counters_text.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <cassert>
#include <type_traits>

namespace varnock {

namespace {

// Twice as often as a reader needs to see that a long job moves on.
constexpr int PROGRESS_INTERVAL_MS = 250;

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int resultLineId(ResultLine line) {
    switch (line) {
    case ResultLine::PassA:
        return RESULT_LINE_A;
    case ResultLine::PassB:
        return RESULT_LINE_B;
    case ResultLine::CrossPass:
        return RESULT_LINE_AB;
    }
    return RESULT_LINE_A;
}

// The viewer's line for a moved file's pair as its pass stands now; none for a folder.
std::string pairStatistics(const SearchProgress& progress, const RecycleRequest& request) {
    return request.what == RecycleWhat::File ? formatPairStatistics(progress, request)
                                             : std::string();
}

QWidget* createControl(const ControlSpec& spec, QWidget* parent) {
    const QString text = fromUtf8(controlText(spec.text));
    if (spec.style == ControlStyle::StaticText) {
        // A result line with five-digit counters is wider than its share of the row.
        auto* label = new FittedLabel(FontShrink::Allowed, parent);
        label->setText(text);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return label;
    }
    QAbstractButton* button = nullptr;
    if (spec.style == ControlStyle::PushButton) {
        auto* pushButton = new QPushButton(text, parent);
        // Outside a dialog only Space would press it; Enter does as well, as users expect.
        pushButton->setAutoDefault(true);
        button = pushButton;
    } else {
        button = new QRadioButton(text, parent);
    }
    button->setToolTip(fromUtf8(controlToolTip(spec)));
    button->setChecked(spec.initialCheck == 1);
    return button;
}

} // namespace

// Runs function on the window thread while the calling job thread waits for its result.
template <typename Function> auto MainWindow::onWindowThread(Function function) {
    assert(QThread::currentThread() != thread() &&
           "a blocking call from the window thread would wait for itself");
    using Result = std::invoke_result_t<Function>;
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(this, function, Qt::BlockingQueuedConnection);
    } else {
        Result result {};
        QMetaObject::invokeMethod(
            this, [&result, &function] { result = function(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

MainWindow::MainWindow(const AppState& state, JobFlags& flags, JobStarter starter,
                       FolderBrowser browser, std::unique_ptr<Trash> trash)
    : m_flags(flags), m_starter(std::move(starter)), m_trash(std::move(trash)) {
    assert(m_trash && "a window without a trash could not recycle");
    setWindowTitle(QString::fromUtf8(MAIN_WINDOW_TITLE));
    resize(MAIN_WINDOW_WIDTH, MAIN_WINDOW_HEIGHT);

    // Window menus belong to the window manager here, so the entries sit in the window's own
    // context menu.
    for (const WindowMenuEntry& entry : WINDOW_MENU_ENTRIES) {
        auto* action = new QAction(fromUtf8(windowText(entry.text)), this);
        connect(action, &QAction::triggered, this, [this, id = entry.id] { runCommand(id); });
        addAction(action);
    }
    setContextMenuPolicy(Qt::ActionsContextMenu);

    m_statusBar = new StatusBar(this);
    m_statusHeight = m_statusBar->sizeHint().height();
    m_lists = new FolderLists(*this, m_flags, std::move(browser));
    m_contextMenu = new ListContextMenu(
        *m_lists, m_flags, state.toolPath, m_shell,
        [this](MaintenanceKind kind, const std::string& folder, ListId list) {
            startMaintenanceJob(kind, folder, list);
        },
        *this);
    connect(m_contextMenu, &ListContextMenu::commandGiven, m_statusBar, &StatusBar::clearNotice);
    connect(m_contextMenu, &ListContextMenu::actionFailed, m_statusBar, &StatusBar::showNotice);
    connect(m_lists, &FolderLists::commandGiven, m_statusBar, &StatusBar::clearNotice);
    connect(m_lists, &FolderLists::commandRefused, m_statusBar, &StatusBar::showNotice);
    createControlRows();
    m_passProgress = new PassProgressBar(this);
    setMinimumSize(0, minimumClientHeight(m_statusHeight));
    for (const std::string& folder : state.startFolders)
        m_lists->addCommandLineFolder(folder);
    m_viewer = new MatchViewer(m_progress, this);
    m_resultsWindow = new ResultsWindow(
        m_results,
        [this](std::vector<PutBackItem> items) {
            return startRequest(PutBackRequest { std::move(items), m_trash.get() },
                                SearchKind::PutBack);
        },
        this);
    connect(m_resultsWindow, &ResultsWindow::entryActivated, this, &MainWindow::showResultsPair);
    connect(m_resultsWindow, &ResultsWindow::itemsPutBack, m_lists,
            &FolderLists::refreshFolderDates);
    connect(m_resultsWindow, &ResultsWindow::carryOutRequested, this, &MainWindow::carryOut);
    // A preview holds only for the settings and folder rows it ran with.
    for (const ListId list : { ListId::A, ListId::B }) {
        const QAbstractItemModel* rows = &m_lists->view(list).folderModel();
        connect(rows, &QAbstractItemModel::dataChanged, this, &MainWindow::offerCarryOut);
        for (const auto changed :
             { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
            connect(rows, changed, this, &MainWindow::offerCarryOut);
        connect(rows, &QAbstractItemModel::rowsMoved, this, &MainWindow::offerCarryOut);
        connect(rows, &QAbstractItemModel::modelReset, this, &MainWindow::offerCarryOut);
        connect(rows, &QAbstractItemModel::layoutChanged, this, &MainWindow::offerCarryOut);
    }
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(PROGRESS_INTERVAL_MS);
    connect(m_progressTimer, &QTimer::timeout, this, &MainWindow::showJobProgress);
    layoutWindow();
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::control(int id) const {
    return m_controls.value(id, nullptr);
}

void MainWindow::createControlRows() {
    for (std::size_t row = 0; row < CONTROL_ROWS.size(); ++row) {
        QButtonGroup* group = nullptr;
        for (const ControlSpec& spec : CONTROL_ROWS[row]) {
            QWidget* widget = createControl(spec, this);
            m_controls.insert(spec.id, widget);
            auto* button = qobject_cast<QAbstractButton*>(widget);
            if (!button)
                continue;
            if (spec.style == ControlStyle::FirstRadio)
                group = new QButtonGroup(this);
            if (spec.style != ControlStyle::PushButton && group)
                group->addButton(button, spec.id);
            connect(button, &QAbstractButton::clicked, this,
                    [this, id = spec.id] { runCommand(id); });
            if (spec.style != ControlStyle::PushButton)
                connect(button, &QAbstractButton::toggled, this, &MainWindow::offerCarryOut);
        }
        if (group)
            keepTabStopOnChecked(*group);
    }
}

void MainWindow::layoutWindow() {
    const MainLayout layout = computeMainLayout(width(), height(), m_statusHeight);
    m_lists->view(ListId::A).setGeometry(toQRect(layout.listA));
    m_lists->view(ListId::B).setGeometry(toQRect(layout.listB));
    for (std::size_t row = 0; row < CONTROL_ROWS.size(); ++row) {
        const RowBand band = layout.rows[row];
        const std::vector<ControlSpan> spans = layoutControlRow(CONTROL_ROWS[row], width());
        for (std::size_t index = 0; index < spans.size(); ++index) {
            QWidget* widget = control(CONTROL_ROWS[row][index].id);
            widget->setGeometry(spans[index].x, band.top, spans[index].width,
                                band.bottom - band.top);
            // Four choices share the room of three in the policy rows.
            if (auto* radio = qobject_cast<QRadioButton*>(widget))
                fitButtonFont(*radio);
        }
    }
    m_statusBar->setGeometry(toQRect(layout.statusBar));
    placePassProgress();
}

void MainWindow::placePassProgress() {
    if (!m_runningPass) {
        m_passProgress->hide();
        return;
    }
    m_passProgress->setGeometry(control(resultLineId(*m_runningPass))->geometry());
    m_passProgress->showProgress(m_progress);
    m_passProgress->show();
    m_passProgress->raise();
}

void MainWindow::resizeEvent(QResizeEvent*) {
    layoutWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (refuseWhileBusy())
        return event->ignore();
    m_viewer->releaseAndHide();
    event->accept();
}

bool MainWindow::refuseWhileBusy() {
    if (!m_flags.busy)
        return false;
    showMessage(this, QString::fromUtf8(MAIN_WINDOW_TITLE), fromUtf8(busyText()));
    return true;
}

bool MainWindow::isChecked(int id) const {
    const auto* button = qobject_cast<const QAbstractButton*>(control(id));
    return button && button->isChecked();
}

void MainWindow::runCommand(int id) {
    m_statusBar->clearNotice();
    switch (id) {
    case EXIT_BUTTON:
        if (!refuseWhileBusy())
            close();
        return;
    case STOP_BUTTON:
        m_flags.stop = true;
        return;
    case ABOUT_BUTTON:
        showMessage(this, fromUtf8(aboutCaption()), fromUtf8(aboutText()), programIcon());
        return;
    case FOLDER_A_BUTTON:
        return m_lists->browseForFolder(ListId::A);
    case FOLDER_B_BUTTON:
        return m_lists->browseForFolder(ListId::B);
    case START_BUTTON:
        return startSearch(SearchKind::Real);
    case PREVIEW_BUTTON:
        return startSearch(SearchKind::Preview);
    case POPUP_COMMAND:
        return m_viewer->showViewerStatistics();
    case RESULTS_COMMAND:
        return m_resultsWindow->showResults();
    case TOLERANCE_32:
    case TOLERANCE_64:
    case TOLERANCE_96:
        static_cast<QLabel*>(control(FORMULA_TEXT))
            ->setText(
                fromUtf8(controlText(FORMULA_TEXTS[static_cast<std::size_t>(id - TOLERANCE_32)])));
        return;
    default:
        return;
    }
}

SearchSettings MainWindow::currentSettings() const {
    SearchSettings settings;
    settings.choices = searchChoices([this](int id) { return isChecked(id); });
    for (const ListId list : { ListId::A, ListId::B }) {
        auto& rows = list == ListId::A ? settings.rowsA : settings.rowsB;
        for (int row = 0; row < m_lists->rowCount(list); ++row)
            rows.push_back(m_lists->folderRow(list, row));
    }
    return settings;
}

void MainWindow::startSearch(SearchKind kind) {
    if (m_flags.busy)
        return m_statusBar->showNotice(fromUtf8(busyNotice()));
    m_progress.passNumber = 0;
    m_viewer->releaseAndHide();
    const SearchSettings settings = currentSettings();
    const SearchChoices& choices = settings.choices;
    if (!choices.policies.searchesAnything())
        return m_statusBar->showNotice(fromUtf8(nothingToDoText()));
    SearchRequest work =
        makeSearchRequest(choices.policies, choices.tolerance, m_decoder, *this, *m_trash);
    if (kind == SearchKind::Preview) {
        // The real run's decisions, moving nothing: a trash that only records, foreseeing what
        // the real one would refuse, and a view of the disk in which those moves happened.
        m_previewTools = std::make_unique<PreviewTools>(m_trash.get());
        work.trash = &m_previewTools->trash;
        work.view = &m_previewTools->view;
        work.movesWording = MovesWording::WouldMove;
    }
    if (startRequest(std::move(work), kind) && kind == SearchKind::Preview)
        m_previewSettings = settings;
}

void MainWindow::offerCarryOut() {
    using enum ResultsWindow::CarryOut;
    if (!m_previewSettings || m_flags.busy)
        return m_resultsWindow->offerCarryOut(NotOffered);
    m_resultsWindow->offerCarryOut(currentSettings() == *m_previewSettings ? Offered
                                                                           : SettingsChanged);
}

void MainWindow::carryOut() {
    // The button may have been pressed as a setting changed.
    if (!m_previewSettings || m_flags.busy || !(currentSettings() == *m_previewSettings))
        return offerCarryOut();
    m_previewSettings.reset();
    startSearch(SearchKind::CarryOut);
}

void MainWindow::startMaintenanceJob(MaintenanceKind kind, const std::string& folder, ListId list) {
    startRequest(maintenanceWork(kind, folder, list, { m_trash.get(), &m_fileTimes }));
}

bool MainWindow::startRequest(JobWork work, SearchKind kind) {
    auto request =
        std::make_unique<JobRequest>(JobRequest { std::move(work), &m_flags, this, &m_progress });
    // The list is of the last job; until the job reports, it has moved nothing. Carrying out a
    // preview turns the preview's rows into its moves.
    if (!m_flags.busy) {
        m_searchKind = kind;
        m_previewSettings.reset();
        offerCarryOut();
        if (kind != SearchKind::CarryOut && kind != SearchKind::PutBack)
            m_results.clear();
        if (kind != SearchKind::PutBack)
            m_results.setSearchedFolders(currentSettings().folders());
        m_resultsWindow->refresh();
    }
    const JobStart start = m_starter(std::move(request));
    if (start == JobStart::Failed)
        showMessage(this, QString::fromUtf8(MAIN_WINDOW_TITLE), fromUtf8(threadFailedText()));
    if (start != JobStart::Started)
        return false;
    m_resultsWindow->setJobRunning(true);
    // What the last job left there would read as this one's until it says something.
    m_statusBar->setStatusText({});
    m_statusBar->setPassedOverText({});
    m_progressTimer->start();
    return true;
}

void MainWindow::showJobProgress() {
    if (m_flags.busy) {
        if (m_runningPass)
            m_passProgress->showProgress(m_progress);
        return;
    }
    // Every event of the job has been shown by the time the flag falls.
    m_progressTimer->stop();
    m_runningPass.reset();
    placePassProgress();
    m_resultsWindow->setJobRunning(false);
    if (m_searchKind == SearchKind::PutBack)
        return m_resultsWindow->putBackFinished();
    m_statusBar->setPassedOverText(fromUtf8(passedOverText(m_progress)));
    if (m_searchKind == SearchKind::CarryOut)
        m_results.endCarryOut();
    // A preview stopped part way shows only part of what the real run would do.
    if (m_flags.stop)
        m_previewSettings.reset();
    offerCarryOut();
    if (m_results.anyMoved() || m_results.anyPlanned() || m_searchKind == SearchKind::CarryOut)
        m_resultsWindow->showResults();
}

// The file that went from where it is now, beside the one it matched, when both can be shown.
void MainWindow::showResultsPair(std::size_t index) {
    const MoveEntry& entry = m_results.entries().at(index);
    if (entry.request.what != RecycleWhat::File)
        return;
    const std::string& moved =
        entry.state == MoveState::Moved ? entry.item.trashedPath : entry.request.path;
    auto left = m_decoder.decodeFile(moved);
    auto right = m_decoder.decodeFile(entry.request.keptPath);
    if (!left || !right)
        return;
    m_progress.storePair(std::move(left->bitmap), moved, std::move(right->bitmap),
                         entry.request.keptPath);
    m_viewer->showViewerStatistics(entry.statistics);
}

void MainWindow::itemPutBack(std::size_t position, const PutBackResult& result) {
    onWindowThread([&] { m_results.putBackDone(position, result); });
}

void MainWindow::statusText(std::string_view text) {
    onWindowThread([&] { m_statusBar->setStatusText(fromUtf8(text)); });
}

void MainWindow::threadText(std::string_view text) {
    onWindowThread([&] {
        const JobThreads threads =
            m_flags.threadCount != 0 ? JobThreads::Running : JobThreads::None;
        m_statusBar->setThreadText(fromUtf8(text), threads);
    });
}

void MainWindow::resultLine(ResultLine line, ResultText kind, std::string_view text) {
    onWindowThread([&] {
        static_cast<QLabel*>(control(resultLineId(line)))->setText(fromUtf8(text));
        if (kind == ResultText::Started)
            m_runningPass = line;
        else if (m_runningPass == line)
            m_runningPass.reset();
        placePassProgress();
    });
}

std::vector<FolderRow> MainWindow::rows(ListId list) {
    return onWindowThread([&] {
        std::vector<FolderRow> rows;
        for (int row = 0; row < m_lists->rowCount(list); ++row)
            rows.push_back(m_lists->folderRow(list, row));
        return rows;
    });
}

void MainWindow::folderScanned(ListId list) {
    onWindowThread([&] { m_lists->repaintList(list); });
}

void MainWindow::folderDatesChanged(const FolderDatesUpdate& update) {
    onWindowThread([&] { m_lists->applyFolderDates(update); });
}

void MainWindow::tickedFolderDates(ListId, const std::vector<FolderDatesUpdate>& updates) {
    onWindowThread([&] {
        for (const FolderDatesUpdate& update : updates)
            m_lists->applyFolderDates(update);
    });
}

void MainWindow::sortError() {
    onWindowThread([&] {
        showMessage(this, QString::fromUtf8(SORT_ERROR_CAPTION),
                    QString::fromUtf8(SORT_ERROR_TEXT));
    });
}

void MainWindow::pairFound() {
    onWindowThread([&] { m_viewer->showViewerStatistics(); });
}

void MainWindow::fileMoved(const RecycleRequest& request, const TrashedItem& item) {
    onWindowThread([&] {
        std::string statistics = pairStatistics(m_progress, request);
        if (m_searchKind == SearchKind::Preview)
            m_results.planned(request, std::move(statistics));
        else if (m_searchKind == SearchKind::CarryOut)
            m_results.carriedOut(request, item, std::move(statistics));
        else
            m_results.moved(request, item, std::move(statistics));
        if (m_resultsWindow->isVisible())
            m_resultsWindow->addNewRows();
    });
}

void MainWindow::fileRefused(const RecycleRequest& request, RefusedBy, std::string_view reason) {
    onWindowThread([&] {
        std::string statistics = pairStatistics(m_progress, request);
        if (m_searchKind == SearchKind::CarryOut)
            m_results.refusedInCarryOut(request, reason, std::move(statistics));
        else
            m_results.refused(request, reason, std::move(statistics));
        if (m_resultsWindow->isVisible())
            m_resultsWindow->addNewRows();
    });
}

} // namespace varnock
