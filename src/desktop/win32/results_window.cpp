#include "desktop/win32/results_window.h"

#include "desktop/shared/results_texts.h"
#include "desktop/win32/control_ids.h"
#include "desktop/win32/wide_strings.h"
#include "desktop/win32/window_placement.h"

#include <array>
#include <commctrl.h>

namespace varnock::win32 {

namespace {

constexpr int WINDOW_WIDTH = 1040;
constexpr int WINDOW_HEIGHT = 320;
constexpr int BUTTON_WIDTH = 140;
constexpr int BUTTON_HEIGHT = 28;
constexpr int MARGIN = 6;
constexpr std::array<int, RESULTS_COLUMN_COUNT> COLUMN_WIDTHS { 50, 360, 360, 80, 170 };

HWND createChild(HWND parent, const wchar_t* windowClass, const std::string& text, DWORD style,
                 int id) {
    return CreateWindowExW(0, windowClass, wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0,
                           0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)),
                           nullptr);
}

// The row of one entry, in the order of ResultsColumn; paths as Windows spells them.
std::array<std::string, RESULTS_COLUMN_COUNT> rowTexts(const MoveEntry& entry) {
    const bool file = entry.request.what == RecycleWhat::File;
    return { passText(entry), entry.request.path, file ? entry.request.keptPath : std::string(),
             sizeText(entry), resultText(entry) };
}

void setRowTexts(HWND list, int row, const std::array<std::string, RESULTS_COLUMN_COUNT>& texts) {
    for (std::size_t column = 0; column < texts.size(); ++column) {
        std::wstring text = wide(texts[column]);
        LVITEMW item {};
        item.iSubItem = static_cast<int>(column);
        item.pszText = text.data();
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
    }
}

} // namespace

ResultsWindow::ResultsWindow(HINSTANCE instance, HWND owner, const JobResults& results,
                             PutBackStarter putBack, CarryOutStarter carryOut)
    : m_results(results), m_putBack(std::move(putBack)), m_carryOut(std::move(carryOut)),
      m_scale(DpiScale::ofWindow(owner)) {
    registerClass(instance, RESULTS_WINDOW_CLASS, 0, nullptr);
    create(WS_EX_CONTROLPARENT, RESULTS_WINDOW_CLASS,
           wide(resultsText(RESULTS_WINDOW_TITLE)).c_str(), WS_OVERLAPPEDWINDOW,
           m_scale.pixels(WINDOW_WIDTH), m_scale.pixels(WINDOW_HEIGHT), owner, instance);
    m_list = CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 0, 0, m_window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(RESULTS_LIST_ID)), instance, nullptr);
    SendMessageW(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    for (std::size_t column = 0; column < RESULTS_COLUMN_COUNT; ++column) {
        std::wstring title = wide(resultsText(RESULTS_COLUMN_TITLES[column]));
        LVCOLUMNW header {};
        header.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        header.cx = m_scale.pixels(COLUMN_WIDTHS[column]);
        header.pszText = title.data();
        header.iSubItem = static_cast<int>(column);
        SendMessageW(m_list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&header));
    }
    m_putBackSelected = createChild(m_window, WC_BUTTONW, resultsText(PUT_BACK_TEXT),
                                    BS_PUSHBUTTON | WS_TABSTOP, PUT_BACK_BUTTON);
    m_putBackAll = createChild(m_window, WC_BUTTONW, resultsText(PUT_BACK_ALL_TEXT),
                               BS_PUSHBUTTON | WS_TABSTOP, PUT_BACK_ALL_BUTTON);
    m_carryOutButton = createChild(m_window, WC_BUTTONW, resultsText(CARRY_OUT_TEXT),
                                   BS_PUSHBUTTON | WS_TABSTOP, CARRY_OUT_BUTTON);
    ShowWindow(m_carryOutButton, SW_HIDE);
    m_summary = createChild(m_window, WC_STATICW, {}, SS_CENTERIMAGE, RESULTS_STATUS_ID);
    const auto font = SendMessageW(owner, WM_GETFONT, 0, 0);
    for (HWND child : { m_list, m_putBackSelected, m_putBackAll, m_carryOutButton, m_summary })
        SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    layout();
    updateButtons();
}

LRESULT ResultsWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        layout();
        return 0;
    case WM_CLOSE:
        ShowWindow(m_window, SW_HIDE);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == CARRY_OUT_BUTTON && !m_jobRunning)
            m_carryOut();
        if (LOWORD(wParam) == PUT_BACK_BUTTON && !m_jobRunning)
            m_putBack(selectedEntries());
        if (LOWORD(wParam) == PUT_BACK_ALL_BUTTON && !m_jobRunning) {
            std::vector<std::size_t> all;
            for (std::size_t index = 0; index < m_results.entries().size(); ++index)
                all.push_back(index);
            m_putBack(std::move(all));
        }
        return 0;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->code == LVN_ITEMCHANGED)
            updateButtons();
        return 0;
    default:
        return DefWindowProcW(m_window, message, wParam, lParam);
    }
}

void ResultsWindow::layout() {
    RECT client {};
    GetClientRect(m_window, &client);
    const int margin = m_scale.pixels(MARGIN);
    const int buttonWidth = m_scale.pixels(BUTTON_WIDTH);
    const int buttonHeight = m_scale.pixels(BUTTON_HEIGHT);
    const int buttonTop = client.bottom - margin - buttonHeight;
    MoveWindow(m_list, 0, 0, client.right, buttonTop - margin, TRUE);
    MoveWindow(m_summary, margin, buttonTop, client.right - 4 * margin - 3 * buttonWidth,
               buttonHeight, TRUE);
    MoveWindow(m_carryOutButton, client.right - 3 * (margin + buttonWidth), buttonTop, buttonWidth,
               buttonHeight, TRUE);
    MoveWindow(m_putBackSelected, client.right - 2 * (margin + buttonWidth), buttonTop, buttonWidth,
               buttonHeight, TRUE);
    MoveWindow(m_putBackAll, client.right - margin - buttonWidth, buttonTop, buttonWidth,
               buttonHeight, TRUE);
}

void ResultsWindow::show() {
    refresh();
    // The first time beside the main window; later where the user left it.
    if (!m_placed) {
        placeBesideOwner(m_window);
        m_placed = true;
    }
    ShowWindow(m_window, SW_SHOWNORMAL);
    SetForegroundWindow(m_window);
}

void ResultsWindow::refresh() {
    SendMessageW(m_list, LVM_DELETEALLITEMS, 0, 0);
    addNewRows();
}

void ResultsWindow::addNewRows() {
    const auto& entries = m_results.entries();
    for (auto row = static_cast<std::size_t>(SendMessageW(m_list, LVM_GETITEMCOUNT, 0, 0));
         row < entries.size(); ++row) {
        LVITEMW item {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(row);
        item.pszText = const_cast<wchar_t*>(L"");
        SendMessageW(m_list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        setRowTexts(m_list, static_cast<int>(row), rowTexts(entries[row]));
    }
    updateButtons();
}

void ResultsWindow::setJobRunning(bool running) {
    m_jobRunning = running;
    updateButtons();
}

void ResultsWindow::offerCarryOut(CarryOut offer) {
    ShowWindow(m_carryOutButton, offer == CarryOut::NotOffered ? SW_HIDE : SW_SHOW);
    EnableWindow(m_carryOutButton, offer == CarryOut::Offered);
}

void ResultsWindow::showSummary(const std::string& text) {
    SetWindowTextW(m_summary, wide(text).c_str());
}

std::vector<std::size_t> ResultsWindow::selectedEntries() const {
    std::vector<std::size_t> selected;
    for (int row = -1;
         (row = static_cast<int>(SendMessageW(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(row),
                                              LVNI_SELECTED))) >= 0;)
        selected.push_back(static_cast<std::size_t>(row));
    return selected;
}

void ResultsWindow::updateButtons() {
    const auto& entries = m_results.entries();
    bool anySelected = false;
    for (const std::size_t index : selectedEntries())
        anySelected = anySelected || (index < entries.size() && mayPutBack(entries[index]));
    EnableWindow(m_putBackSelected, !m_jobRunning && anySelected);
    EnableWindow(m_putBackAll, !m_jobRunning && m_results.anyToPutBack());
}

} // namespace varnock::win32
