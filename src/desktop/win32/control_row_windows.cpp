#include "desktop/win32/control_row_windows.h"

#include "desktop/shared/control_rows.h"
#include "desktop/win32/wide_strings.h"

#include <commctrl.h>

namespace varnock::win32 {

namespace {

DWORD windowStyle(ControlStyle style) {
    switch (style) {
    case ControlStyle::StaticText:
        return SS_CENTERIMAGE;
    case ControlStyle::FirstRadio:
        return BS_AUTORADIOBUTTON | BS_VCENTER | WS_GROUP | WS_TABSTOP;
    case ControlStyle::Radio:
        return BS_AUTORADIOBUTTON | BS_VCENTER;
    case ControlStyle::PushButton:
        return BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | WS_TABSTOP;
    }
    return 0;
}

// What a control of the style keeps beside its caption: its sunken edge, a radio button's circle.
int captionMargin(ControlStyle style, DpiScale scale) {
    const int edges = 2 * GetSystemMetricsForDpi(SM_CXEDGE, scale.dpi()) + scale.pixels(4);
    if (style == ControlStyle::FirstRadio || style == ControlStyle::Radio)
        return edges + GetSystemMetricsForDpi(SM_CXMENUCHECK, scale.dpi()) + scale.pixels(4);
    return edges;
}

const wchar_t* windowClass(ControlStyle style) {
    return style == ControlStyle::StaticText ? WC_STATICW : WC_BUTTONW;
}

} // namespace

ControlRowWindows::ControlRowWindows(HWND parent, Tooltip& tips) : m_parent(parent) {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    for (const auto& row : CONTROL_ROWS) {
        for (const ControlSpec& spec : row) {
            HWND control = CreateWindowExW(
                WS_EX_CLIENTEDGE, windowClass(spec.style), wide(controlText(spec.text)).c_str(),
                WS_CHILD | WS_VISIBLE | windowStyle(spec.style), 0, 0, 0, 0, parent,
                reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), instance, nullptr);
            if (spec.style == ControlStyle::StaticText)
                continue;
            SendMessageW(control, BM_SETCHECK, spec.initialCheck == 1 ? BST_CHECKED : BST_UNCHECKED,
                         0);
            tips.setTip(control, controlToolTip(spec));
        }
    }
}

void ControlRowWindows::layout(const MainLayout& layout, int width, HFONT font, DpiScale scale) {
    for (std::size_t row = 0; row < CONTROL_ROWS.size(); ++row) {
        const std::vector<ControlSpan> spans = layoutControlRow(CONTROL_ROWS[row], width);
        const RowBand band = layout.rows[row];
        for (std::size_t index = 0; index < spans.size(); ++index) {
            const ControlSpec& spec = CONTROL_ROWS[row][index];
            HWND window = control(spec.id);
            MoveWindow(window, spans[index].x, band.top, spans[index].width, band.bottom - band.top,
                       TRUE);
            m_captions.fit(window, font, spans[index].width - captionMargin(spec.style, scale),
                           scale);
        }
    }
}

bool ControlRowWindows::isChecked(int id) const {
    return IsDlgButtonChecked(m_parent, id) == BST_CHECKED;
}

} // namespace varnock::win32
