#include "desktop/win32/tooltip.h"

#include "desktop/win32/wide_strings.h"

#include <commctrl.h>

namespace varnock::win32 {

namespace {

void replaceTool(HWND tooltip, TOOLINFOW& tool, const std::string& text) {
    std::wstring wideText = wide(text);
    tool.cbSize = sizeof tool;
    SendMessageW(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // The control keeps its own copy of the text.
    tool.lpszText = wideText.data();
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

} // namespace

Tooltip::Tooltip(HWND owner, int maxTipWidth) : m_owner(owner) {
    m_tooltip = CreateWindowExW(
        0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)), nullptr);
    SendMessageW(m_tooltip, TTM_SETMAXTIPWIDTH, 0, maxTipWidth);
}

void Tooltip::setTip(HWND control, const std::string& text) {
    TOOLINFOW tool {};
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = m_owner;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    replaceTool(m_tooltip, tool, text);
}

void Tooltip::setAreaTip(UINT number, const RECT& area, const std::string& text) {
    TOOLINFOW tool {};
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = m_owner;
    tool.uId = number;
    tool.rect = area;
    replaceTool(m_tooltip, tool, text);
}

void Tooltip::activate(bool active) {
    SendMessageW(m_tooltip, TTM_ACTIVATE, active, 0);
}

} // namespace varnock::win32
