#include "desktop/win32/main_window.h"

#include "desktop/shared/folder_date_texts.h"
#include "desktop/shared/folder_list_texts.h"
#include "desktop/shared/list_menu.h"
#include "desktop/shared/main_window_texts.h"
#include "desktop/shared/results_texts.h"
#include "desktop/shared/search_choices.h"
#include "desktop/win32/companion_tools.h"
#include "desktop/win32/control_ids.h"
#include "desktop/win32/folder_browser.h"
#include "desktop/win32/message_font.h"
#include "desktop/win32/results_window.h"
#include "desktop/win32/shell_actions.h"
#include "desktop/win32/viewer_window.h"
#include "desktop/win32/wide_strings.h"
#include "desktop/win32/window_thread_call.h"
#include "jobs/job_runner.h"
#include "platform/text_format.h"
#include "platform/trash_folders.h"

#include <algorithm>
#include <commctrl.h>
#include <initializer_list>
#include <shellapi.h>
#include <utility>
#include <windowsx.h>

namespace varnock::win32 {

namespace {

constexpr int TIP_WIDTH = 200;
// Twice as often as a reader needs to see that a long job moves on.
constexpr UINT JOB_WATCH_INTERVAL_MS = 250;
constexpr UINT_PTR JOB_WATCH_TIMER = 1;
constexpr const char* NO_SHELL_MENU_TEXT =
    translatable("このフォルダにはコンテキストメニューがありません");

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

void showMessage(HWND owner, const std::string& caption, const std::string& text) {
    MessageBoxW(owner, wide(text).c_str(), wide(caption).c_str(), MB_OK);
}

void appendMenuEntry(HMENU menu, UINT type, UINT id, const char* text) {
    std::wstring wideText = text ? wide(varnock::windowText(text)) : std::wstring();
    MENUITEMINFOW item {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_ID | (text ? MIIM_STRING : 0);
    item.fType = type;
    item.wID = id;
    item.dwTypeData = wideText.data();
    InsertMenuItemW(menu, static_cast<UINT>(-1), TRUE, &item);
}

} // namespace

MainWindow::MainWindow(HINSTANCE instance, const AppState& state, JobFlags& flags)
    : m_instance(instance), m_state(state), m_flags(flags) {
    create(WS_EX_CONTROLPARENT, MAIN_WINDOW_CLASS, wide(MAIN_WINDOW_TITLE).c_str(),
           WS_OVERLAPPEDWINDOW, MAIN_WINDOW_WIDTH, MAIN_WINDOW_HEIGHT, nullptr, instance);
}

MainWindow::~MainWindow() = default;

void MainWindow::registerClass(HINSTANCE instance) {
    MessageWindow::registerClass(
        instance, MAIN_WINDOW_CLASS, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(VARNOCK_ICON_RESOURCE), IMAGE_ICON,
                                      0, 0, LR_SHARED | LR_DEFAULTSIZE)));
}

LRESULT MainWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITMENUPOPUP || message == WM_DRAWITEM || message == WM_MEASUREITEM ||
        message == WM_MENUCHAR) {
        LRESULT result = 0;
        if (m_shellMenu.handleMenuMessage(message, wParam, lParam, result))
            return result;
    }
    switch (message) {
    case WM_CREATE:
        createChildren();
        return 0;
    case WM_SIZE:
        layout();
        return 0;
    case WM_DPICHANGED:
        changeDpi(*reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_GETMINMAXINFO: {
        // The lists may shrink to 65 design pixels each; the width to the frame alone.
        RECT frame { 0, 0, 0, 0 };
        AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT,
                                 m_scale.dpi());
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        limits.ptMinTrackSize.x = frame.right - frame.left;
        limits.ptMinTrackSize.y = frame.bottom - frame.top +
                                  minimumClientHeight(m_statusBar ? m_statusBar->height() : 0,
                                                      static_cast<int>(m_scale.dpi()));
        return 0;
    }
    case WM_COMMAND:
        runCommand(LOWORD(wParam));
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE && refuseWhileBusy())
            return 0;
        if (LOWORD(wParam) == POPUP_COMMAND || LOWORD(wParam) == RESULTS_COMMAND) {
            runCommand(LOWORD(wParam));
            return 0;
        }
        break;
    case WM_CLOSE:
        if (refuseWhileBusy())
            return 0;
        DestroyWindow(m_window);
        return 0;
    case WM_DESTROY:
        KillTimer(m_window, JOB_WATCH_TIMER);
        PostQuitMessage(0);
        return 0;
    case WM_DRAWITEM:
        if (m_statusBar && m_statusBar->drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        const std::optional<ListId> id = listOf(header.hwndFrom);
        if (id && header.code == LVN_COLUMNCLICK)
            sortList(*id, reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
        // A preview holds only for the rows it ran with.
        if (id && (header.code == LVN_ITEMCHANGED || header.code == LVN_INSERTITEM ||
                   header.code == LVN_DELETEITEM || header.code == LVN_DELETEALLITEMS))
            offerCarryOut();
        break;
    }
    case WM_CONTEXTMENU:
        if (!listOf(reinterpret_cast<HWND>(wParam)))
            break;
        openContextMenu(reinterpret_cast<HWND>(wParam), lParam);
        return 0;
    case WM_DROPFILES:
        if (const std::optional<ListId> id = listOf(reinterpret_cast<HWND>(lParam)))
            addDroppedItems(reinterpret_cast<HDROP>(wParam), *id);
        else
            DragFinish(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == JOB_WATCH_TIMER)
            watchJob();
        return 0;
    case WM_APP_WINDOW_THREAD_CALL:
        return answerWindowThreadCall(lParam);
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void MainWindow::createChildren() {
    m_scale = DpiScale::ofWindow(m_window);
    m_font = createMessageFont(m_scale);
    m_tools = locateCompanionTools();
    HMENU systemMenu = GetSystemMenu(m_window, FALSE);
    appendMenuEntry(systemMenu, MFT_SEPARATOR, 0, nullptr);
    for (const WindowMenuEntry& entry : WINDOW_MENU_ENTRIES)
        appendMenuEntry(systemMenu, MFT_STRING, static_cast<UINT>(entry.id), entry.text);

    m_statusBar = std::make_unique<StatusBar>(m_window, MAIN_STATUS_BAR_ID);
    m_tips = std::make_unique<Tooltip>(m_window, m_scale.pixels(TIP_WIDTH));
    m_tips->activate(false);
    RECT client {};
    GetClientRect(m_window, &client);
    // The folder column takes what the date columns and a scroll bar leave of the width.
    const int folderWidth = client.right - 2 * m_scale.pixels(DATE_COLUMN_WIDTH) -
                            GetSystemMetricsForDpi(SM_CXVSCROLL, m_scale.dpi());
    m_listA =
        std::make_unique<FolderListView>(m_window, LIST_A_ID, ListId::A, folderWidth, m_scale);
    m_listB =
        std::make_unique<FolderListView>(m_window, LIST_B_ID, ListId::B, folderWidth, m_scale);
    m_controls = std::make_unique<ControlRowWindows>(m_window, *m_tips);
    // Made after the rows, so that it lies above them.
    m_passProgress = std::make_unique<PassProgressBar>(m_window);
    m_tips->activate(true);
    setFontOfChildren(m_window, m_font.get());
    for (const std::string& folder : m_state.startFolders)
        addFolder(ListId::A, folder, RowSelection::Select);
    m_viewer = std::make_unique<ViewerWindow>(m_instance, m_window, m_progress);
    m_resultsWindow = std::make_unique<ResultsWindow>(
        m_instance, m_window, m_results,
        [this](std::vector<std::size_t> indexes) { startPutBack(std::move(indexes)); },
        [this] { carryOut(); });
    layout();
}

void MainWindow::layout() {
    if (!m_controls)
        return;
    RECT client {};
    GetClientRect(m_window, &client);
    SendMessageW(m_statusBar->handle(), WM_SIZE, 0, 0);
    m_statusBar->setParts(m_scale);
    const MainLayout layout = computeMainLayout(client.right, client.bottom, m_statusBar->height(),
                                                static_cast<int>(m_scale.dpi()));
    for (const auto& [list, rect] :
         { std::pair { m_listA.get(), layout.listA }, std::pair { m_listB.get(), layout.listB } })
        MoveWindow(list->handle(), rect.left, rect.top, rect.width(), rect.height(), TRUE);
    m_controls->layout(layout, client.right, m_font.get(), m_scale);
    placePassProgress();
}

void MainWindow::changeDpi(const RECT& suggested) {
    m_scale = DpiScale::ofWindow(m_window);
    m_font = createMessageFont(m_scale);
    setFontOfChildren(m_window, m_font.get());
    SetWindowPos(m_window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    layout();
}

std::optional<ListId> MainWindow::listOf(HWND window) const {
    if (m_listA && window == m_listA->handle())
        return ListId::A;
    if (m_listB && window == m_listB->handle())
        return ListId::B;
    return std::nullopt;
}

bool MainWindow::refuseWhileBusy() {
    if (!m_flags.busy)
        return false;
    showMessage(m_window, MAIN_WINDOW_TITLE, busyText());
    return true;
}

void MainWindow::showNotice(const std::string& text) {
    m_statusBar->setJobText(text);
}

void MainWindow::runCommand(int id) {
    switch (id) {
    case EXIT_BUTTON:
        SendMessageW(m_window, WM_CLOSE, 0, 0);
        return;
    case STOP_BUTTON:
        m_flags.stop = true;
        return;
    case ABOUT_BUTTON: {
        const std::wstring text = wide(aboutText());
        const std::wstring caption = wide(aboutCaption());
        MSGBOXPARAMSW about {};
        about.cbSize = sizeof about;
        about.hwndOwner = m_window;
        about.hInstance = m_instance;
        about.lpszText = text.c_str();
        about.lpszCaption = caption.c_str();
        about.dwStyle = MB_USERICON | MB_OK;
        about.lpszIcon = MAKEINTRESOURCEW(VARNOCK_ICON_RESOURCE);
        MessageBoxIndirectW(&about);
        return;
    }
    case FOLDER_A_BUTTON:
        return browseForFolder(ListId::A);
    case FOLDER_B_BUTTON:
        return browseForFolder(ListId::B);
    case START_BUTTON:
        return startSearch(SearchKind::Real);
    case PREVIEW_BUTTON:
        return startSearch(SearchKind::Preview);
    case POPUP_COMMAND:
        return m_viewer->showStatistics();
    case RESULTS_COMMAND:
        return m_resultsWindow->show();
    case TOLERANCE_32:
    case TOLERANCE_64:
    case TOLERANCE_96:
        offerCarryOut();
        SetWindowTextW(
            m_controls->control(FORMULA_TEXT),
            wide(controlText(FORMULA_TEXTS[static_cast<std::size_t>(id - TOLERANCE_32)])).c_str());
        return;
    default:
        // A policy's radio button.
        return offerCarryOut();
    }
}

SearchSettings MainWindow::currentSettings() const {
    SearchSettings settings { searchChoices([this](int id) { return m_controls->isChecked(id); }),
                              {},
                              {} };
    for (const auto& [id, rows] : { std::pair { m_listA.get(), &settings.rowsA },
                                    std::pair { m_listB.get(), &settings.rowsB } }) {
        for (int index = 0; index < id->rowCount(); ++index) {
            FolderListRow row = id->row(index);
            rows->push_back(FolderRow { std::move(row.folder), row.ticked });
        }
    }
    return settings;
}

void MainWindow::offerCarryOut() {
    using enum ResultsWindow::CarryOut;
    if (!m_resultsWindow)
        return;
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

void MainWindow::startSearch(SearchKind kind) {
    if (m_flags.busy)
        return showNotice(busyNotice());
    m_progress.passNumber = 0;
    m_viewer->releaseAndHide();
    const SearchSettings settings = currentSettings();
    const SearchChoices& choices = settings.choices;
    if (!choices.policies.searchesAnything())
        return showNotice(nothingToDoText());
    SearchRequest work =
        makeSearchRequest(choices.policies, choices.tolerance, m_decoder, *this, m_trash);
    if (kind == SearchKind::Preview) {
        // The real run's decisions, moving nothing: a trash that only records, foreseeing what
        // the real one would refuse, and a view of the disk in which those moves happened.
        m_previewTools = std::make_unique<PreviewTools>(&m_trash);
        work.trash = &m_previewTools->trash;
        work.view = &m_previewTools->view;
        work.movesWording = MovesWording::WouldMove;
    }
    m_searchKind = kind;
    // Carrying out a preview turns its rows into its moves.
    if (startRequest(std::move(work),
                     kind == SearchKind::CarryOut ? JobKind::CarryOut : JobKind::Moves) &&
        kind == SearchKind::Preview)
        m_previewSettings = settings;
    offerCarryOut();
}

bool MainWindow::startRequest(JobWork work, JobKind kind) {
    if (m_flags.busy)
        return false;
    m_jobKind = kind;
    m_previewSettings.reset();
    if (kind == JobKind::Moves) {
        m_results.clear();
        m_results.setSearchedFolders(currentSettings().folders());
    }
    m_resultsWindow->refresh();
    const JobStart start = startJob(
        std::make_unique<JobRequest>(JobRequest { std::move(work), &m_flags, this, &m_progress }));
    if (start == JobStart::Failed)
        showMessage(m_window, MAIN_WINDOW_TITLE, threadFailedText());
    if (start != JobStart::Started)
        return false;
    m_resultsWindow->setJobRunning(true);
    // What the last job left there would read as this one's until it says something.
    m_statusBar->setJobText({});
    SetTimer(m_window, JOB_WATCH_TIMER, JOB_WATCH_INTERVAL_MS, nullptr);
    return true;
}

void MainWindow::startPutBack(std::vector<std::size_t> indexes) {
    if (m_flags.busy)
        return showNotice(busyNotice());
    PutBackRequest work { m_results.startPutBack(indexes), &m_trash };
    m_resultsWindow->refresh();
    startRequest(std::move(work), JobKind::PutBack);
}

void MainWindow::watchJob() {
    // Every event of the job has been shown by the time the flag falls.
    if (m_flags.busy)
        return placePassProgress();
    KillTimer(m_window, JOB_WATCH_TIMER);
    m_runningPass.reset();
    placePassProgress();
    m_resultsWindow->setJobRunning(false);
    if (m_jobKind == JobKind::PutBack) {
        m_resultsWindow->showSummary(putBackSummary(m_results.putBackTotals()));
        return;
    }
    if (m_jobKind == JobKind::CarryOut)
        m_results.endCarryOut();
    // A preview stopped part way shows only part of what the real run would do.
    if (m_flags.stop)
        m_previewSettings.reset();
    offerCarryOut();
    if (m_results.anyMoved() || m_results.anyPlanned() || m_jobKind == JobKind::CarryOut)
        m_resultsWindow->show();
}

void MainWindow::addFolder(ListId id, const std::string& folder, RowSelection selection) {
    if (list(id).findFolder(folder))
        return;
    // A search would move what the user threw away about inside the bin.
    if (trashFolderHolding(folder))
        return showNotice(trashRefusedText(folder));
    const FolderDateTexts dates = folderDateTexts(readFolderTimes(folder));
    const std::optional<int> index =
        list(id).addRow(FolderListRow { folder, true, dates.modified, dates.created }, selection);
    if (index && selection == RowSelection::Select) {
        SendMessageW(list(id).handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(*index), FALSE);
        SetFocus(list(id).handle());
    }
}

void MainWindow::openContextMenu(HWND listWindow, LPARAM at) {
    const ListId id = *listOf(listWindow);
    POINT point { GET_X_LPARAM(at), GET_Y_LPARAM(at) };
    // From the keyboard: at the list's top left corner.
    if (at == -1) {
        point = POINT { 0, 0 };
        ClientToScreen(listWindow, &point);
    }
    const int command = trackListContextMenu(
        m_window, id, point, m_flags.busy ? JobsRunning::Yes : JobsRunning::No, m_tools);
    if (command != 0)
        runListCommand(id, command);
}

void MainWindow::runListCommand(ListId id, int command) {
    m_statusBar->setJobText({});
    const std::optional<int> row = list(id).commandRow();
    const std::string folder = row ? list(id).row(*row).folder : std::string();
    const auto shellNotice = [this, &folder](const ShellFailure& failure) {
        if (!failure.empty())
            m_statusBar->setJobText(openFailedText(folder, failure));
    };
    switch (command) {
    case BROWSE_FOLDER:
        return browseForFolder(id);
    case REMOVE_SELECTED_ROW:
        if (refuseWhileBusy())
            return;
        if (const std::optional<int> selected = list(id).selectedRow())
            list(id).removeRow(*selected);
        return;
    case REMOVE_ALL_ROWS:
        if (!refuseWhileBusy())
            list(id).removeAllRows();
        return;
    case MOVE_TO_LIST_A:
    case MOVE_TO_LIST_B:
        return moveRowToOtherList(id);
    case OPEN_FOLDER:
        if (row)
            shellNotice(exploreFolder(m_window, folder));
        return;
    case OPEN_PARENT_FOLDER:
        if (row)
            shellNotice(exploreParentFolder(m_window, folder));
        return;
    case DELETE_EMPTY_SUBFOLDERS:
        return startMaintenanceJob(id, MaintenanceKind::DeleteEmptySubfolders);
    case FOLDER_CREATED_OLDEST:
        return startMaintenanceJob(id, MaintenanceKind::FolderCreatedOldest);
    case FOLDER_MODIFIED_NEWEST:
        return startMaintenanceJob(id, MaintenanceKind::FolderModifiedNewest);
    case SHELL_CONTEXT_MENU:
        if (!row || refuseWhileBusy())
            return;
        if (!m_shellMenu.show(m_window, folder))
            showNotice(translated(NO_SHELL_MENU_TEXT));
        return;
    default:
        return launchToolEntry(id, command);
    }
}

void MainWindow::browseForFolder(ListId id) {
    if (refuseWhileBusy())
        return;
    const std::optional<int> row = list(id).commandRow();
    const std::optional<std::string> chosen =
        win32::browseForFolder(m_window, row ? list(id).row(*row).folder : std::string());
    if (chosen)
        addFolder(id, *chosen, RowSelection::Keep);
}

void MainWindow::moveRowToOtherList(ListId id) {
    if (refuseWhileBusy())
        return;
    const std::optional<int> row = list(id).commandRow();
    if (!row)
        return;
    const FolderListRow moved = list(id).row(*row);
    list(id).removeRow(*row);
    list(id == ListId::A ? ListId::B : ListId::A).appendRow(moved, RowSelection::Keep);
}

void MainWindow::startMaintenanceJob(ListId id, MaintenanceKind kind) {
    if (refuseWhileBusy())
        return;
    const std::optional<int> row = list(id).commandRow();
    if (!row)
        return;
    m_progress.passNumber = 0;
    m_searchKind = SearchKind::Real;
    startRequest(maintenanceWork(kind, list(id).row(*row).folder, id, { &m_trash, &m_fileTimes }),
                 JobKind::Moves);
}

void MainWindow::launchToolEntry(ListId id, int command) {
    const ContextMenuItem* item = findMenuItem(command);
    if (!item || item->shown != ShownWhen::ToolFound)
        return;
    const std::string& tool = m_tools[static_cast<std::size_t>(item->tool)];
    std::vector<int> rows;
    if (item->rows == ToolRows::EveryRow) {
        for (int index = 0; index < list(id).rowCount(); ++index)
            rows.push_back(index);
    } else if (const std::optional<int> row = list(id).commandRow()) {
        rows.push_back(*row);
    }
    for (const int row : rows) {
        const ShellFailure failure = launchTool(m_window, tool, list(id).row(row).folder);
        if (!failure.empty())
            m_statusBar->setJobText(launchFailedText(tool, failure));
    }
}

void MainWindow::addDroppedItems(HDROP drop, ListId id) {
    if (m_flags.busy) {
        DragFinish(drop);
        return showNotice(addRefusedText());
    }
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        std::wstring path(DragQueryFileW(drop, index, nullptr, 0) + 1, L'\0');
        path.resize(DragQueryFileW(drop, index, path.data(), static_cast<UINT>(path.size())));
        const DWORD attributes = GetFileAttributesW(path.c_str());
        // A file stands for its folder.
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            path.resize(
                path.find_last_of(L"\\/") == std::wstring::npos ? 0 : path.find_last_of(L"\\/"));
        if (!path.empty())
            addFolder(id, utf8(path), RowSelection::Select);
    }
    DragFinish(drop);
}

void MainWindow::sortList(ListId id, int column) {
    if (m_flags.busy || column < 0 || column >= static_cast<int>(m_columnDirections.size()))
        return;
    int& direction = m_columnDirections[static_cast<std::size_t>(column)];
    direction = direction == 1 ? -1 : 1;
    list(id).sortByColumn(column, direction);
}

void MainWindow::applyFolderDates(const FolderDatesUpdate& update) {
    FolderListView& view = list(update.list);
    if (const std::optional<int> row = view.findFolder(update.folder)) {
        const FolderDateTexts dates = folderDateTexts(update.times);
        view.setDates(*row, dates.modified, dates.created);
        UpdateWindow(view.handle());
    }
}

void MainWindow::statusText(std::string_view text) {
    callOnWindowThread(m_window, [&] { m_statusBar->setJobText(std::string(text)); });
}

void MainWindow::threadText(std::string_view text) {
    callOnWindowThread(m_window, [&] {
        m_statusBar->setThreadText(std::string(text), m_flags.threadCount != 0 ? JobThreads::Running
                                                                               : JobThreads::None);
    });
}

void MainWindow::placePassProgress() {
    if (!m_runningPass)
        return m_passProgress->hide();
    m_passProgress->showOver(m_controls->control(resultLineId(*m_runningPass)), m_progress);
}

void MainWindow::resultLine(ResultLine line, ResultText kind, std::string_view text) {
    callOnWindowThread(m_window, [&] {
        SetWindowTextW(m_controls->control(resultLineId(line)), wide(text).c_str());
        if (kind == ResultText::Started)
            m_runningPass = line;
        else if (m_runningPass == line)
            m_runningPass.reset();
        placePassProgress();
    });
}

std::vector<FolderRow> MainWindow::rows(ListId id) {
    return callOnWindowThread(m_window, [&] {
        std::vector<FolderRow> rows;
        for (int index = 0; index < list(id).rowCount(); ++index) {
            FolderListRow row = list(id).row(index);
            rows.push_back(FolderRow { std::move(row.folder), row.ticked });
        }
        return rows;
    });
}

void MainWindow::folderDatesChanged(const FolderDatesUpdate& update) {
    callOnWindowThread(m_window, [&] { applyFolderDates(update); });
}

void MainWindow::tickedFolderDates(ListId, const std::vector<FolderDatesUpdate>& updates) {
    callOnWindowThread(m_window, [&] {
        for (const FolderDatesUpdate& update : updates)
            applyFolderDates(update);
    });
}

void MainWindow::sortError() {
    callOnWindowThread(m_window,
                       [&] { showMessage(m_window, SORT_ERROR_CAPTION, SORT_ERROR_TEXT); });
}

void MainWindow::pairFound() {
    callOnWindowThread(m_window, [&] { m_viewer->showStatistics(); });
}

void MainWindow::fileMoved(const RecycleRequest& request, const TrashedItem& item) {
    callOnWindowThread(m_window, [&] {
        std::string statistics = m_viewer->pairStatistics(request);
        if (m_jobKind == JobKind::CarryOut)
            m_results.carriedOut(request, item, std::move(statistics));
        else if (m_searchKind == SearchKind::Preview && m_previewTools)
            m_results.planned(request, std::move(statistics));
        else
            m_results.moved(request, item, std::move(statistics));
        m_resultsWindow->addNewRows();
    });
}

void MainWindow::fileRefused(const RecycleRequest& request, RefusedBy, std::string_view reason) {
    callOnWindowThread(m_window, [&] {
        std::string statistics = m_viewer->pairStatistics(request);
        if (m_jobKind == JobKind::CarryOut)
            m_results.refusedInCarryOut(request, reason, std::move(statistics));
        else
            m_results.refused(request, reason, std::move(statistics));
        m_resultsWindow->addNewRows();
    });
}

void MainWindow::itemPutBack(std::size_t position, const PutBackResult& result) {
    callOnWindowThread(m_window, [&] {
        m_results.putBackDone(position, result);
        m_resultsWindow->refresh();
    });
}

} // namespace varnock::win32
