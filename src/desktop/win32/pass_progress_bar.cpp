#include "desktop/win32/pass_progress_bar.h"

#include "desktop/shared/pass_progress_text.h"
#include "desktop/win32/wide_strings.h"

#include <commctrl.h>

namespace varnock::win32 {

namespace {

constexpr UINT_PTR TEXT_SUBCLASS = 1;
constexpr UINT MARQUEE_INTERVAL_MS = 30;

// The control draws no text: its window text goes across it, once the bar is drawn.
LRESULT CALLBACK drawText(HWND bar, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR) {
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(bar, drawText, TEXT_SUBCLASS);
    if (message != WM_PAINT)
        return DefSubclassProc(bar, message, wParam, lParam);
    const LRESULT result = DefSubclassProc(bar, message, wParam, lParam);
    HDC dc = GetDC(bar);
    RECT client {};
    GetClientRect(bar, &client);
    const std::wstring text = windowText(bar);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(bar, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(bar, dc);
    return result;
}

} // namespace

PassProgressBar::PassProgressBar(HWND parent) {
    m_bar = CreateWindowExW(
        0, PROGRESS_CLASSW, L"", WS_CHILD | PBS_SMOOTH, 0, 0, 0, 0, parent, nullptr,
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    SendMessageW(m_bar, PBM_SETRANGE32, 0, PASS_PROGRESS_STEPS);
    SetWindowSubclass(m_bar, drawText, TEXT_SUBCLASS, 0);
}

void PassProgressBar::showOver(HWND resultLine, const SearchProgress& progress) {
    const PassProgressShown shown = passProgressShown(progress);
    const bool moving = !shown.step;
    if (moving != m_moving) {
        const LONG_PTR style = GetWindowLongPtrW(m_bar, GWL_STYLE);
        SetWindowLongPtrW(m_bar, GWL_STYLE, moving ? style | PBS_MARQUEE : style & ~PBS_MARQUEE);
        SendMessageW(m_bar, PBM_SETMARQUEE, moving, MARQUEE_INTERVAL_MS);
        m_moving = moving;
    }
    if (shown.step)
        SendMessageW(m_bar, PBM_SETPOS, static_cast<WPARAM>(*shown.step), 0);
    SetWindowTextW(m_bar, wide(shown.text).c_str());
    SendMessageW(m_bar, WM_SETFONT, SendMessageW(resultLine, WM_GETFONT, 0, 0), FALSE);
    RECT line {};
    GetWindowRect(resultLine, &line);
    MapWindowPoints(nullptr, GetParent(m_bar), reinterpret_cast<POINT*>(&line), 2);
    SetWindowPos(m_bar, HWND_TOP, line.left, line.top, line.right - line.left,
                 line.bottom - line.top, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    InvalidateRect(m_bar, nullptr, TRUE);
}

void PassProgressBar::hide() {
    ShowWindow(m_bar, SW_HIDE);
}

} // namespace varnock::win32
