#include "desktop/win32/status_bar.h"

#include "desktop/shared/main_layout.h"
#include "desktop/win32/control_ids.h"
#include "desktop/win32/wide_strings.h"

#include <array>
#include <commctrl.h>

namespace varnock::win32 {

namespace {

// Below the part's top edge, as the text sits in the parts the status bar draws itself.
constexpr int THREAD_TEXT_OFFSET = 2;
constexpr COLORREF RUNNING_COLOUR = RGB(255, 0, 0);

} // namespace

StatusBar::StatusBar(HWND parent, int id) {
    m_bar = CreateWindowExW(WS_EX_CLIENTEDGE, STATUSCLASSNAMEW, L"",
                            WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_BOTTOM, 0, 0, 0, 0, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)),
                            nullptr);
}

int StatusBar::height() const {
    RECT rect {};
    GetWindowRect(m_bar, &rect);
    return rect.bottom - rect.top;
}

void StatusBar::setParts(DpiScale scale) {
    RECT client {};
    GetClientRect(m_bar, &client);
    std::array<int, 2> rightEdges { client.right - scale.pixels(THREAD_PART_WIDTH), -1 };
    SendMessageW(m_bar, SB_SETPARTS, rightEdges.size(),
                 reinterpret_cast<LPARAM>(rightEdges.data()));
}

void StatusBar::setJobText(const std::string& text) {
    const std::wstring wideText = wide(text);
    SendMessageW(m_bar, SB_SETTEXTW, STATUS_PART_JOB, reinterpret_cast<LPARAM>(wideText.c_str()));
}

void StatusBar::setThreadText(const std::string& text, JobThreads threads) {
    m_threadText = wide(text);
    m_threads = threads;
    // The text is also the part's own, for whoever reads the bar (a screen reader, a test); the
    // owner draws it.
    SendMessageW(m_bar, SB_SETTEXTW, STATUS_PART_THREADS | SBT_OWNERDRAW,
                 reinterpret_cast<LPARAM>(m_threadText.c_str()));
    InvalidateRect(m_bar, nullptr, TRUE);
}

bool StatusBar::drawItem(const DRAWITEMSTRUCT& item) const {
    if (item.hwndItem != m_bar || item.itemID != STATUS_PART_THREADS)
        return false;
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC,
                 m_threads == JobThreads::Running ? RUNNING_COLOUR : GetSysColor(COLOR_BTNTEXT));
    TextOutW(item.hDC, item.rcItem.left, item.rcItem.top + THREAD_TEXT_OFFSET, m_threadText.c_str(),
             static_cast<int>(m_threadText.size()));
    return true;
}

} // namespace varnock::win32
